// Page 2: elevation of the installed copier, its shortcuts and the Send-To editor.
#include "Unit2.h"

#include "Unit1.h"
#include "Unit3.h"
#include "appearance.h"
#include "dialogs.h"
#include "files.h"
#include "mysys.h"

TForm2* Form2 = nullptr;

namespace {
constexpr int kClientWidth = 520;
constexpr int kClientHeight = 250;
}  // namespace

bool StartElevationTool(const std::wstring& program) {
  const std::wstring tool = ProgramDir + L"Files\\WENDRIX.exe";
  if (!IsExistingFile(tool)) {
    ShowMessage(MissingSiblingMessage(tool));
    return false;
  }
  RunProgram(tool, L"\"" + program + L"\" nomessage", L"", 0);
  return true;
}

bool WriteSetupShortcut(const std::wstring& linkFile, const std::wstring& target) {
  TShortcutFailure failure;
  if (CreateShortcut(linkFile, L"", target, &failure)) return true;
  ShowMessage(ShortcutFailureMessage(failure));
  return false;
}

TForm2::TForm2() : TForm(L"уУстановки программы", kClientWidth, kClientHeight) {
  SetBorderIcons(*this, false, false, false);
  SetPageHeading(Label1, StaticText2);
  CheckBox1.SetChecked(true);
  CheckBox2.SetChecked(true);
  CheckBox3.SetChecked(false);
  Layout();

  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  // Alt+F4 reaches the page although it has no close box: it asks, as page 1's close box does,
  // instead of hiding the only page shown and leaving the program running unseen.
  OnClose = [] { AskExitQuestion(); };
}

void TForm2::Layout() {
  Label1.SetBounds(16, 12, 400, 28);
  StaticText2.SetBounds(420, 12, 84, 28);
  CheckBox1.SetBounds(16, 60, 488, 22);
  CheckBox2.SetBounds(16, 90, 488, 22);
  CheckBox3.SetBounds(16, 120, 488, 22);
  Button3.SetBounds(16, 160, 300, 28);
  Button1.SetBounds(294, 208, 100, 28);
  Button2.SetBounds(404, 208, 100, 28);
}

void TForm2::Button1Click() {
  const std::wstring installDir = Form1->InstallDir();
  const std::wstring name = Form1->InstallName();
  const std::wstring copier = installDir + name + L".exe";
  if (CheckBox1.Checked() && !StartElevationTool(copier)) return;
  if (CheckBox2.Checked() && !WriteSetupShortcut(GetSendToFolder() + name + L".lnk", copier)) return;
  if (CheckBox3.Checked() && !WriteSetupShortcut(GetDesktopFolder() + L"Отправить " + name + L".lnk", copier))
    return;
  Hide();
  if (Form3) Form3->Show();
}

void TForm2::Button2Click() { AskExitQuestion(); }

void TForm2::Button3Click() {
  const std::wstring editor = ProgramDir + L"Files\\Quillarn.exe";
  if (IsExistingFile(editor))
    RunProgram(editor, L"", L"", 0);
  else
    ShowMessage(MissingSiblingMessage(editor));
}
