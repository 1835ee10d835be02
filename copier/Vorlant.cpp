// The copier's main block: the application, its windows (created hidden, main window first)
// and the message loop.
#include <windows.h>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Application.Initialize();
  TForm1 form1(TStartInfo::FromProcess());
  Form1 = &form1;
  TForm2 form2;
  Form2 = &form2;
  TForm3 form3;
  Form3 = &form3;
  TForm4 form4;
  Form4 = &form4;
  TForm5 form5;
  Form5 = &form5;
  TForm6 form6;
  Form6 = &form6;
  TForm7 form7;
  Form7 = &form7;
  Application.Run(form1);
  return 0;
}
