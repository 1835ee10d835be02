#pragma once
// Reading shortcut (.lnk) files through the platform's shell link object. COM must be
// initialised by the calling program.
#include <windows.h>

#include <string>

// Everything a shortcut file tells; each text field holds up to 512 characters and a NUL, but
// the arguments, which hold as much as the longest command line: read cut, they would be
// written back cut by the Send-To editor's next change of the entry.
struct TShortcutInfo {
  wchar_t LinkFile[513];  // input: the shortcut file to read
  wchar_t TargetPath[513];
  wchar_t Arguments[32768];
  wchar_t WorkingDir[513];
  wchar_t Description[513];
  wchar_t IconFile[513];
  INT32 IconFileIndex;
  UINT16 HotKey;  // virtual-key code in the low byte, modifier flags in the high byte
  INT32 ShowCmd;
  WIN32_FIND_DATAW FindData;  // the target file as the platform reported it
};

// Loads the shortcut file named by Info.LinkFile into Info's other fields; a file that is not a
// shell link leaves the texts of an empty link. Raises EOleSysError when the shell link object
// cannot be had.
void GetShortcutInfo(TShortcutInfo& info);

// The target path and arguments of LinkFile; both empty when LinkFile is empty, longer than
// 512 characters or not an existing file on a disk (a device named by the file's name is never read).
void ReadShortcut(const std::wstring& linkFile, std::wstring& target, std::wstring& arguments);
