#include "mylnk.h"

#include <cstring>
#include <iterator>

#include "filenames.h"
#include "shelllink.h"

void GetShortcutInfo(TShortcutInfo& info) {
  ShellLinkObject shell;
  // Never past the field, even when the caller left it without its NUL.
  std::wstring linkFile(info.LinkFile, wcsnlen(info.LinkFile, std::size(info.LinkFile)));
  shell.File()->Load(linkFile.c_str(), STGM_READ);
  IShellLinkW* link = shell.Link();
  const int width = static_cast<int>(std::size(info.TargetPath));
  link->GetPath(info.TargetPath, width, &info.FindData, SLGP_UNCPRIORITY);
  link->GetDescription(info.Description, width);
  link->GetArguments(info.Arguments, static_cast<int>(std::size(info.Arguments)));
  link->GetWorkingDirectory(info.WorkingDir, width);
  int iconIndex = 0;
  link->GetIconLocation(info.IconFile, width, &iconIndex);
  info.IconFileIndex = iconIndex;
  WORD hotKey = 0;
  link->GetHotkey(&hotKey);
  info.HotKey = hotKey;
  int showCmd = 0;
  link->GetShowCmd(&showCmd);
  info.ShowCmd = showCmd;
}

void ReadShortcut(const std::wstring& linkFile, std::wstring& target, std::wstring& arguments) {
  target.clear();
  arguments.clear();
  TShortcutInfo info;
  if (linkFile.empty() || linkFile.size() >= std::size(info.LinkFile)) return;
  std::memset(&info, 0, sizeof info);
  // Not a device that the file's name leads to: a serial device's read does not return.
  if (!IsDiskFile(linkFile)) return;
  linkFile.copy(info.LinkFile, linkFile.size());
  GetShortcutInfo(info);
  // The shell may fill a field to its last character; stop at the field's end in any case.
  target.assign(info.TargetPath, wcsnlen(info.TargetPath, std::size(info.TargetPath)));
  arguments.assign(info.Arguments, wcsnlen(info.Arguments, std::size(info.Arguments)));
}
