// Setup's main block: the application, its three pages (created hidden, page 1 first, which
// becomes the main window) and the message loop.
#include <windows.h>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "application.h"
#include "program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Application.Initialize();
  TForm1 form1(ProgramFilePath());
  Form1 = &form1;
  TForm2 form2;
  Form2 = &form2;
  TForm3 form3;
  Form3 = &form3;
  Application.Run(form1);
  return 0;
}
