// Writes a copier's Send-To link through the copier's own menu, so that a reader outside
// Windows can check the file:
//   menulnk <Send-To folder> <the copier's program path>
// The link is <Send-To folder>\<the program's base name>.lnk.
#include <windows.h>

#include "Unit1.h"
#include "application.h"
#include "dialogs.h"
#include "mysys.h"
#include "shellfolder_values.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  ShellFolderValues values;  // put back when done
  ShellFolderValues::SetText(kSendTo, REG_SZ, argv[1]);
  Application.Initialize();
  // The command shows nothing; a box here would be a fault, and must not wait for a user.
  bool asked = false;
  SetDialogHandler([&](const DialogRequest&) {
    asked = true;
    return DialogAnswer{IDOK, {}};
  });
  TForm1 form(TStartInfo{argv[2], {}});
  Form1 = &form;
  // "Добавить в пункт "Отправить" ", chosen as a click on it arrives.
  SendMessageW(form.Handle(), WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(GetSubMenu(GetMenu(form.Handle()), 0)));
  const std::wstring link = EnsureTrailingBackslash(argv[1]) + ExtractBaseName(argv[2]) + L".lnk";
  return !asked && GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES ? 0 : 1;
}
