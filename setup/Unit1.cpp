// Page 1: creation, layout, start-up, the install step and the exit question.
#include "Unit1.h"

#include <algorithm>

#include "Unit2.h"
#include "Unit3.h"
#include "adminlayer.h"
#include "appearance.h"
#include "application.h"
#include "dialogs.h"
#include "filenames.h"
#include "files.h"
#include "guard.h"
#include "mysys.h"
#include "registry.h"
#include "syserror.h"

TForm1* Form1 = nullptr;
const wchar_t InstallKey[] = L"Software\\Tarquen\\Vorlant";

namespace {
constexpr int kClientWidth = 560;
constexpr int kClientHeight = 290;

// The folder as the platform parses it: "/" separates its levels as "\" does.
std::wstring WithBackslashes(std::wstring folder) {
  std::replace(folder.begin(), folder.end(), L'/', L'\\');
  return folder;
}
}  // namespace

void AskExitQuestion() {
  if (ConfirmDialog(L"Выйти из программы?")) Application.Terminate();
}

void SetPageHeading(TLabel& title, TStaticText& step) {
  SetFontSize(title, 14, false);
  SetFontSize(step, 14, true);
  step.SetFontColor(RGB(255, 0, 0));
}

TForm1::TForm1(const std::wstring& programPath) : TForm(L"Инсталляция программы", kClientWidth, kClientHeight) {
  SetBorderIcons(*this, true, true, true);
  SetPageHeading(Label1, StaticText2);
  SetFolderPicture(SpeedButton1);
  Layout();

  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  OnClose = [this] { ConfirmExit(); };

  RunGuarded([&] { FormCreate(programPath); });
}

void TForm1::Layout() {
  Label1.SetBounds(16, 12, 420, 28);
  StaticText2.SetBounds(460, 12, 84, 28);
  StaticText1.SetBounds(16, 56, 300, 18);
  Edit1.SetBounds(16, 76, 490, 23);
  SpeedButton1.SetBounds(512, 75, 28, 25);
  StaticText4.SetBounds(16, 104, 528, 18);
  StaticText3.SetBounds(16, 140, 300, 18);
  Edit2.SetBounds(16, 160, 250, 23);
  StaticText5.SetBounds(16, 190, 528, 36);
  Button1.SetBounds(334, 246, 100, 28);
  Button2.SetBounds(444, 246, 100, 28);
  Button3.SetBounds(16, 246, 250, 28);
}

bool TForm1::SelfCheck(const std::wstring& programPath) {
  if (AdminLayerState(programPath) != TLayerState::Missing) return false;
  int answer = ShowMessageBox(Handle(),
                              L"Этой программе нужно дать права администратора\n\rДать программе права администратора?",
                              L"Вопрос", MB_YESNO | MB_ICONWARNING);
  if (answer != IDYES) return false;
  switch (WriteAdminLayerValue(programPath)) {
    case TLayerState::KeyNotOpened:
      return false;
    case TLayerState::Present:
      ShowMessage(L"Wendrix ok,чтобы изменения вступили в силу,Запустите снова программу");
      break;
    case TLayerState::Missing:
      ShowMessage(L"Ошибка регистрации ADM,зайдите под администратором");
      break;
  }
  Application.Terminate();
  return true;
}

void TForm1::FormCreate(const std::wstring& programPath) {
  if (SelfCheck(programPath)) return;

  ProgramPath = programPath;
  InitProgramDir(programPath);

  Edit1.SetText(GetProgramFilesFolder() + L"Tarquen Soft\\Vorlant");
  Edit2.SetText(L"Vorlant");

  // Created empty when missing, where the rights allow.
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  reg.OpenKey(InstallKey, true);
  if (reg.ValueExists(L"Path")) {
    Edit1.SetText(reg.ReadString(L"Path"));
    Edit2.SetText(reg.ReadString(L"name"));
  }
  reg.CloseKey();
}

void TForm1::ConfirmExit() { AskExitQuestion(); }

void TForm1::SpeedButton1Click() {
  std::wstring folder;
  if (BrowseForFolder(Handle(), folder)) Edit1.SetText(folder);
}

std::wstring TForm1::InstallDir() const { return EnsureTrailingBackslash(WithBackslashes(Edit1.Text())); }
std::wstring TForm1::InstallName() const { return Edit2.Text(); }

namespace {
// Why the copier cannot be installed as Name into Folder (the name as typed, the folder with
// backslashes); an empty text when it can. ProgramPath is setup's own program file, beside the
// distribution's "Files".
std::wstring InstallRefusal(const std::wstring& folder, const std::wstring& name, const std::wstring& programPath) {
  if (name.find(L'.') != std::wstring::npos) return L"В имени файла не должно быть точек";
  // The copier would be ".exe" and its Send-To entry ".lnk".
  if (name.find_first_not_of(L' ') == std::wstring::npos) return L"Укажите имя файла программы";
  // An empty folder would install relative to whatever folder is current: refused like a bad name.
  if (folder.find_first_not_of(L' ') == std::wstring::npos) return L"Укажите папку установки программы";
  if (std::wstring refusal = FileNameRefusal(name + L".exe", L"Имя файла программы"); !refusal.empty())
    return refusal;
  // A relative folder would be taken from the folder the file search leaves current, inside
  // the distribution, and recorded so.
  if (!IsFullPath(folder))
    return L"Укажите полный путь папки установки программы (C:\\... или \\\\сервер\\папка\\...)";
  // The tree would be copied into itself, and the copier over the programs setup starts.
  const std::wstring distFiles = ExtractFilePath(programPath) + L"Files";
  if (IsInFolder(folder, distFiles))
    return L"Папка установки не может быть папкой Files дистрибутива или лежать в ней - " + distFiles;
  const std::wstring copier = EnsureTrailingBackslash(folder) + name + L".exe";
  if (IsSameFile(copier, programPath))
    return L"Под этим именем программа заменила бы программу установки - " + copier;
  return {};
}

// True when Copier is the program of the install that setup has on record, however its folder
// was typed then.
bool IsRecordedInstall(const std::wstring& copier) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKey(InstallKey, false) || !reg.ValueExists(L"Path")) return false;
  const std::wstring recorded =
      EnsureTrailingBackslash(WithBackslashes(reg.ReadString(L"Path"))) + reg.ReadString(L"name") + L".exe";
  return IsSameFile(recorded, copier);
}

void ShowCopyFailure(const TCopyFailure& failure) {
  std::wstring text = L"Не удалось скопировать файл - " + failure.Path;
  if (failure.Error != 0) text += L"\n" + SystemErrorText(failure.Error);
  ShowMessage(text + L"\nПрограмма не установлена");
}
}  // namespace

void TForm1::Button1Click() {
  const std::wstring folder = Edit1.Text();
  const std::wstring name = Edit2.Text();
  const std::wstring refusal = InstallRefusal(WithBackslashes(folder), name, ProgramPath);
  if (!refusal.empty()) {
    ShowMessage(refusal);
    return;
  }
  // A file of the user's own, or another program's, is not replaced without a word; the install
  // on record is installed again as it was.
  const std::wstring copier = InstallDir() + name + L".exe";
  if (IsExistingFile(copier) && !IsRecordedInstall(copier) &&
      ShowMessageBox(Handle(), L"Файл " + copier + L" уже есть\nЗаменить его?", L"Вопрос", MB_YESNO | MB_ICONWARNING) !=
          IDYES)
    return;

  {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (reg.OpenKey(InstallKey, true)) {
      reg.WriteString(L"Path", folder);
      reg.WriteString(L"Name", name);
    }
  }

  const std::wstring installDir = InstallDir();
  TCopyFailure failure;
  // Setup's own folder as install folder: the tree is the distribution's own and in place
  // already (every file of it would be refused as a copy onto itself).
  const bool treeInPlace = IsSameFile(installDir + L"Files", ProgramDir + L"Files");
  if (!treeInPlace && !CopyFolderTree(ProgramDir + L"Files", installDir + L"Files", &failure)) {
    ShowCopyFailure(failure);
    return;
  }
  if (!CopyOneFile(installDir + L"Files\\Vorlant.exe", copier, &failure)) {
    ShowCopyFailure(failure);
    return;
  }

  Hide();
  if (Form2) Form2->Show();
}

void TForm1::Button2Click() { AskExitQuestion(); }

void TForm1::Button3Click() {
  Hide();
  if (Form3) Form3->Show();
}
