// Writes one shortcut with CreateShortcut, so that a reader outside Windows can check the file:
//   mklnk <link file> <arguments> <target>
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
  ShellFolderLock lock;
  CoInitialize(nullptr);
  CreateShortcut(argv[1], argv[2], argv[3]);
  CoUninitialize();
  return GetFileAttributesW(argv[1]) == INVALID_FILE_ATTRIBUTES ? 1 : 0;
}
