#pragma once
// System-side helpers: paths and names, the program's folder, file search and forced delete.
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
