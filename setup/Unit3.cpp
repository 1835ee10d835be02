// Page 3: the FTP server program and the end of setup.
#include "Unit3.h"

#include "Unit1.h"
#include "Unit2.h"
#include "appearance.h"
#include "application.h"
#include "dialogs.h"
#include "files.h"
#include "guard.h"
#include "mysys.h"
#include "stringlist.h"

TForm3* Form3 = nullptr;

namespace {
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 440;
}  // namespace

TForm3::TForm3() : TForm(L"FTP сервер", kClientWidth, kClientHeight) {
  SetBorderIcons(*this, false, true, false);
  SetPageHeading(Label1, StaticText2);
  CheckBox1.SetChecked(true);
  CheckBox2.SetChecked(true);
  Layout();

  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  // As on page 2: Alt+F4 asks the exit question rather than hiding the last page shown.
  OnClose = [] { AskExitQuestion(); };

  FormCreate();
}

void TForm3::Layout() {
  Label1.SetBounds(16, 12, 400, 28);
  StaticText2.SetBounds(500, 12, 84, 28);
  CheckBox1.SetBounds(16, 56, 340, 22);
  CheckBox2.SetBounds(16, 84, 340, 22);
  Button2.SetBounds(384, 62, 200, 32);
  Label2.SetBounds(16, 118, 300, 18);
  Memo1.SetBounds(16, 138, 568, 240);
  Button1.SetBounds(374, 396, 100, 28);
  Button3.SetBounds(484, 396, 100, 28);
}

void TForm3::FormCreate() {
  Memo1.Lines().Clear();
  const std::wstring readMe = ProgramDir + L"Files\\Nuvalox_Read_me.txt";
  if (!IsExistingFile(readMe)) {
    ShowMessage(L"Нет файла " + readMe);
    return;
  }
  RunGuarded([&] {
    TStringList lines;
    lines.LoadFromFile(readMe);
    std::wstring text;
    for (const std::wstring& line : lines.Strings()) text += line + L"\r\n";
    Memo1.SetText(text);
  });
}

void TForm3::Button2Click() { RunProgram(Form1->InstallDir() + L"Files\\Nuvalox.exe", L"", L"", 0); }

void TForm3::Button1Click() {
  const std::wstring installDir = Form1->InstallDir();
  const std::wstring server = installDir + L"Files\\Nuvalox.exe";
  if (CheckBox1.Checked() && !StartElevationTool(server)) return;
  if (CheckBox2.Checked() && !WriteSetupShortcut(GetDesktopFolder() + L"FTP server.lnk", server)) return;

  const std::wstring name = Form1->InstallName();
  ShowMessage(L"Инсталляция программы закончена");
  if (Form2 && Form2->CheckBox2.Checked())
    ShowMessage(L"Теперь вы можете в проводнике встать на папку или файл,нажать правую кнопку мыши и выбрать "
                L"пункт \"Отпрвить\" и там выбрать пункт \"" + name + L"\"");
  if (Form2 && Form2->CheckBox3.Checked())
    ShowMessage(L"Теперь вы можете Запускать программу с рабочего стола (Отправить " + name + L")");
  Application.Terminate();
}

void TForm3::Button3Click() { AskExitQuestion(); }
