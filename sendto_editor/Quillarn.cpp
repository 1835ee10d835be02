// The Send-To editor's main block: the application, its three windows (the list window first)
// and the message loop.
#include <windows.h>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "application.h"

TForm2* Form2 = nullptr;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Application.Initialize();
  TForm1 form1;
  TForm2 form2;
  Form2 = &form2;
  TForm3 form3;
  Form3 = &form3;
  Application.Run(form1);
  return 0;
}
