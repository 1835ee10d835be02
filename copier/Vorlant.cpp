// The copier's main block: the application, its windows (created hidden, main window first)
// and the message loop.
#include <windows.h>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit7.h"
#include "application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Application.Initialize();
  TForm1 form1(TStartInfo::FromProcess());
  Form1 = &form1;
  TForm2 form2;
  Form2 = &form2;
  TForm7 form7;
  Form7 = &form7;
  Application.Run(form1);
  return 0;
}
