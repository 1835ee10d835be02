// The item editor of the Send-To editor.
#include "Unit3.h"

#include <string>

#include "Unit1.h"
#include "dialogs.h"
#include "files.h"
#include "filenames.h"
#include "mysys.h"

TForm3* Form3 = nullptr;

namespace {
constexpr int kClientWidth = 591;
constexpr int kClientHeight = 174;

// Why Name cannot become a shortcut file in Folder; an empty text when it can. Tested before
// anything is removed, so a name the file system would refuse never costs the entry it changes.
std::wstring NameRefusal(const std::wstring& name, const std::wstring& folder) {
  if (std::wstring refusal = FileNameRefusal(name + L".lnk", L"Название пункта меню"); !refusal.empty())
    return refusal;
  if (folder.empty()) return L"Не найдена папка SendTo";
  if (!IsExistingFolder(folder)) return L"Нет папки SendTo - " + folder;
  // A name within a folder holds at most 255 characters; a whole path fewer than MAX_PATH.
  std::wstring fileName = name + L".lnk";
  if (fileName.size() > 255 || folder.size() + fileName.size() >= MAX_PATH)
    return L"Слишком длинное \"Название пункта меню\"";
  return {};
}
}  // namespace

TForm3::TForm3() : TForm(L"Изменение или создание пункта меню", kClientWidth, kClientHeight) {
  SetDialogBorder();
  SpeedButton1.SetTabStop(false);
  Layout();

  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  // No OnClose: the close box hides the editor, as "Отменить" does.

  FormCreate();
}

void TForm3::Layout() {
  Label1.SetBounds(16, 20, 150, 17);
  Edit1.SetBounds(170, 16, 405, 23);
  Label2.SetBounds(16, 56, 150, 17);
  Edit2.SetBounds(170, 52, 375, 23);
  SpeedButton1.SetBounds(550, 52, 25, 23);
  Label3.SetBounds(16, 92, 150, 17);
  Edit3.SetBounds(170, 88, 250, 23);
  Button1.SetBounds(170, 132, 120, 27);
  Button2.SetBounds(300, 132, 120, 27);
}

void TForm3::FormCreate() {
  Edit1.SetText(L"");
  Edit2.SetText(L"");
  Edit3.SetText(L"");
}

void TForm3::SpeedButton1Click() {
  if (OpenDialog1.Execute()) Edit2.SetText(OpenDialog1.FileName);
}

void TForm3::Button1Click() {
  // The texts are used as typed: blanks are not trimmed.
  const std::wstring name = Edit1.Text();
  const std::wstring target = Edit2.Text();
  const std::wstring params = Edit3.Text();
  if (name.empty()) {
    ShowMessage(L"Должно быть указано \"Название пункта меню\"");
    return;
  }
  if (target.empty()) {
    ShowMessage(L"Должен быть указан \"Файл запуска\"");
    return;
  }
  const std::wstring folder = GetSendToFolder();
  std::wstring refusal = NameRefusal(name, folder);
  if (!refusal.empty()) {
    ShowMessage(refusal);
    return;
  }
  const std::wstring linkFile = folder + name + L".lnk";
  // An entry whose file is named like a device is not changed: its plain path leads to the
  // device, which is never opened here (a serial one does not answer).
  if (!EditedItemPath.empty() && IsExistingFile(EditedItemPath) && !IsDiskFile(EditedItemPath)) {
    ShowMessage(L"Не удается прочитать ярлык - " + EditedItemPath + L"\nПункт меню не изменен");
    return;
  }
  // The entry being changed keeps its file when only the letter case of its name changes.
  const bool ownFile = !EditedItemPath.empty() && IsSameFile(EditedItemPath, linkFile);
  if (IsExistingFile(linkFile) && !ownFile &&
      ShowMessageBox(Handle(), L"Пункт меню \"" + name + L"\" уже есть\nЗаменить его?", L"Вопрос",
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON1) != IDYES)
    return;

  // The new entry stands whole before the old one goes: a write that fails changes nothing.
  TShortcutFailure failure;
  if (!CreateShortcut(linkFile, params, target, &failure)) {
    ShowMessage(ShortcutFailureMessage(failure) + L"\nПункт меню не изменен");
    return;
  }
  if (!EditedItemPath.empty() && !ownFile) {
    ForceDeleteFile(EditedItemPath);
    if (IsExistingFile(EditedItemPath))
      ShowMessage(L"Не удалось удалить прежний ярлык - " + EditedItemPath);
  }
  Hide();
  FillSendToList();
}

void TForm3::Button2Click() { Hide(); }
