// Writes one shortcut with CreateShortcut, so that a reader outside Windows can check the file:
//   mklnk <link file> <arguments> <target>
#include <windows.h>
#include <objbase.h>

#include "mysys.h"
#include "shellfolder_values.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  ShellFolderLock lock;
  CoInitialize(nullptr);
  CreateShortcut(argv[1], argv[2], argv[3]);
  CoUninitialize();
  return GetFileAttributesW(argv[1]) == INVALID_FILE_ATTRIBUTES ? 1 : 0;
}
