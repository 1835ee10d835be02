// The About window.
#include "Unit6.h"

#include "guard.h"
#include "jpeg.h"

TForm6* Form6 = nullptr;

TForm6::TForm6() : TForm(L"О программе", 733, 524) {
  Layout();
  // The picture is the program's own resource; should it fail to decode, the window still
  // opens, without it, and the error box says why.
  RunGuarded([this] { Image1.SetBitmap(LoadJpegResource(GetModuleHandleW(nullptr), L"ABOUT")); });
}

void TForm6::Layout() {
  Image1.SetBounds(8, 8, 721, 449);
  Label1.SetBounds(8, 466, 717, 40);
}
