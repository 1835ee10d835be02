#pragma once
// Finding and reading the shell's folder dialog from a second thread of a test.
#include <windows.h>

#include <string>

// The visible folder dialog owned by Owner, or null.
HWND FindFolderDialog(HWND owner);
// The text of the dialog tree's selected item: the display name of the selected folder.
std::wstring SelectedFolderName(HWND dialog);
