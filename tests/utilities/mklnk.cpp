// Writes one shortcut with CreateShortcut, so that a reader outside Windows can check the file:
//   mklnk <folder> <target> <arguments>
// The shortcut is <folder>\<target's base name>.lnk.
#include <windows.h>
#include <objbase.h>

#include <cstdio>

#include "mysys.h"
#include "shellfolder_values.h"

int wmain(int argc, wchar_t** argv) {
  // A first line before any work: wine-run.sh tells a program that ran from one Wine never started.
  std::puts("mklnk: writing the shortcut");
  std::fflush(stdout);
  if (argc != 4) return 2;
  const std::wstring link = EnsureTrailingBackslash(argv[1]) + ExtractBaseName(argv[2]) + L".lnk";
  ShellFolderLock lock;
  CoInitialize(nullptr);
  CreateShortcut(link, argv[3], argv[2]);
  CoUninitialize();
  return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES ? 1 : 0;
}
