// The main menu's commands and the "..." pickers beside the source fields.
#include "Unit1.h"

#include "Unit3.h"
#include "Unit6.h"
#include "application.h"
#include "dialogs.h"
#include "files.h"
#include "mysys.h"

namespace {
// The sibling programs and the help file lie in "Files" beside the program.
std::wstring SiblingFile(const wchar_t* name) { return ProgramDir + L"Files\\" + name; }

// Shortcuts carry the program file's own base name, so each installed copy has its own entry.
std::wstring OwnLinkName() { return ExtractBaseName(ProgramFileName) + L".lnk"; }
}  // namespace

// Hands the program to the elevation tool and ends at once, even during a copy run: the tool
// tells the user to start the program again.
void TForm1::N2Click() {
  const std::wstring tool = SiblingFile(L"WENDRIX.exe");
  if (!IsExistingFile(tool)) {
    ShowMessage(MissingSiblingMessage(tool));
    return;
  }
  RunProgram(tool, L"\"" + ProgramFileName + L"\"", L"", 0);
  AbortStoreForExit();
  Application.Terminate();
}

// A shortcut that could not be written is named with the system's reason; the old one, if any,
// stays as it was.
void TForm1::N3Click() {
  TShortcutFailure failure;
  if (!CreateShortcut(GetSendToFolder() + OwnLinkName(), L"", ProgramFileName, &failure))
    ShowMessage(ShortcutFailureMessage(failure));
}

void TForm1::N4Click() {
  TShortcutFailure failure;
  if (!CreateDesktopShortcut(OwnLinkName(), L"", ProgramFileName, &failure)) ShowMessage(ShortcutFailureMessage(failure));
}

void TForm1::N6Click() {
  // A ".path" that cannot be read raises here, and the editor is not shown.
  FillPathEditor();
  Form3->Show();
}

// The Send-To editor is started unchecked; the shell's refusal is not reported.
void TForm1::N10Click() { RunProgram(SiblingFile(L"Quillarn.exe"), L"", L"", 0); }

void TForm1::N8Click() {
  if (Form6) Form6->Show();
}

void TForm1::N9Click() {
  const std::wstring help = SiblingFile(L"vorlant.chm");
  if (!IsExistingFile(help)) {
    ShowMessage(L"Ошибка: Нет файла - " + help + L" ");
    return;
  }
  RunProgram(help, L"", L"", 0);
}

void TForm1::SpeedButton2Click() {
  std::wstring folder;
  if (!BrowseForFolder(Handle(), folder)) {
    ShowMessage(L"Папка не выбрана");
    return;
  }
  Edit1.SetText(folder);
  Edit2.SetText(L"*.*");
}

// OpenDialog1 keeps the chosen file, so the next opening starts there.
void TForm1::SpeedButton3Click() {
  if (!OpenDialog1.Execute()) {
    ShowMessage(L"Файл не выбран");
    return;
  }
  // Split as a file given on the command line: a drive root keeps its backslash.
  ApplySourceArgument(OpenDialog1.FileName);
}
