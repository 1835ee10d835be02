// The copy options window.
#include "Unit2.h"

#include "Unit1.h"
#include "dialogs.h"

TForm2* Form2 = nullptr;

namespace {
// The window's outer size; the client area is what the border and caption leave of it.
constexpr int kOuterWidth = 625;
constexpr int kOuterHeight = 244;
}  // namespace

TForm2::TForm2() : TForm(L"Опции копирования", kOuterWidth, kOuterHeight) {
  RECT outer, client;
  GetWindowRect(Handle(), &outer);
  GetClientRect(Handle(), &client);
  SetClientSize(kOuterWidth - (outer.right - outer.left - client.right),
                kOuterHeight - (outer.bottom - outer.top - client.bottom));
  Layout();

  CheckBox1.OnClick = [this] { CheckBox1Click(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button3.OnClick = [this] { Button3Click(); };

  FormCreate();
}

void TForm2::Layout() {
  // The boxes reach to the window's right margin: the longest caption needs nearly all of it.
  RECT client;
  GetClientRect(Handle(), &client);
  TCheckBox* boxes[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5};
  int top = 16;
  for (TCheckBox* box : boxes) {
    box->SetBounds(88, top, client.right - 88 - 8, 20);
    top += 24;
  }
  Button1.SetBounds(232, 168, 150, 25);
  Button3.SetBounds(480, 168, 120, 25);
}

void TForm2::FormCreate() {
  // In this order: CheckBox1's rule may uncheck CheckBox3, which is set after it.
  CheckBox1.SetChecked(CopyOptions.PowerOffAfterCopy);
  CheckBox2.SetChecked(CopyOptions.DeleteSources);
  CheckBox3.SetChecked(CopyOptions.ReportWhenDone);
  CheckBox4.SetChecked(CopyOptions.ExitAfterCopy);
  CheckBox5.SetChecked(CopyOptions.TrayOnStart);
}

void TForm2::CheckBox1Click() {
  if (CheckBox1.Checked()) CheckBox3.SetChecked(false);
}

void TForm2::Button1Click() {
  Hide();
  // A run is under way from the click on (its checks, question and connection, then its
  // uploads with the start button disabled); a second run started inside it would empty its
  // file list under it.
  if (Form1 && !Form1->RunGoing() && Form1->Button2.Enabled() && CopyIdle)
    Form1->Button2.Click();  // its event is TForm1::Button2Click, the whole run
  else
    ShowMessage(L"Копирование уже идет");
  // The run may have shown the window again.
  Hide();
}

void TForm2::Button3Click() {
  CopyOptions.PowerOffAfterCopy = CheckBox1.Checked();
  CopyOptions.DeleteSources = CheckBox2.Checked();
  CopyOptions.ReportWhenDone = CheckBox3.Checked();
  CopyOptions.ExitAfterCopy = CheckBox4.Checked();
  CopyOptions.TrayOnStart = CheckBox5.Checked();
  // The boxes keep their states either way: the run reads them, saved or not.
  const std::wstring path = SettingsFilePath(L".option");
  if (unsigned long error = WriteCopyOptionsFile(path, CopyOptions)) ShowMessage(NotSavedMessage(path, error));
}
