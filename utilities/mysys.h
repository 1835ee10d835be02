#pragma once
// System-side helpers: paths and names, the program's folder, file search and forced delete,
// program start, the folder dialog and the sound device.
#include <windows.h>

#include <string>

class TStringList;

// The running program's folder with exactly one trailing backslash; set by InitProgramDir.
extern std::wstring ProgramDir;

std::wstring RemoveTrailingBackslashes(const std::wstring& path);
std::wstring EnsureTrailingBackslash(const std::wstring& path);
std::wstring ExtractBaseName(const std::wstring& fileName);
std::wstring PathWithoutExt(const std::wstring& fileName);
std::wstring RemoveQuotes(const std::wstring& text);
void InitProgramDir();

// The folder part of a path: up to and including its last "\" or ":" (empty when it has neither).
std::wstring ExtractFilePath(const std::wstring& fileName);
// The name part of a path: after its last "\" or ":".
std::wstring ExtractFileName(const std::wstring& fileName);

// Appends to List the full paths of Folder's files whose names match Mask ("*.*": every file),
// depth first when Recursive. Leaves the current folder at Folder.
void FindFiles(const std::wstring& mask, const std::wstring& folder, bool recursive, TStringList& list);
// Deletes a file even when it is read-only, hidden or system; silent on any failure.
void ForceDeleteFile(const std::wstring& fileName);

// ---- Program start, folder dialog and sound device ----

// The folder that the open folder dialog shows selected; non-empty only while BrowseForFolder
// has a dialog open with a start folder.
extern std::wstring BrowseStartFolder;

// Hands FileName to the shell's "open" verb with Params unchanged. An empty Dir means
// FileName's own folder, ShowCmd 0 a normal window. True when the shell accepted it; never waits.
bool RunProgram(const std::wstring& fileName, const std::wstring& params, const std::wstring& dir, int showCmd);

// The shell's folder dialog owned by Owner, opening with Folder selected, every window of the
// thread disabled while it is open. True and Folder := the chosen path when the user chose
// one; False with Folder unchanged otherwise. COM must be initialised on the calling thread.
bool BrowseForFolder(HWND owner, std::wstring& folder);
// The folder dialog's callback: selects BrowseStartFolder once the dialog exists; always 0.
int CALLBACK BrowseFolderCallback(HWND wnd, UINT msg, LPARAM lParam, LPARAM data);

// True when the platform reports at least one wave-output device.
bool SoundCardPresent();
