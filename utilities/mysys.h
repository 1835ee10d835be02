#pragma once
// System-side helpers: paths and names, the program's folder, file search and forced delete,
// program start, the folder dialog and the sound device.
#include <windows.h>

#include <string>
#include <vector>

class TStringList;

// The running program's folder with exactly one trailing backslash; the copier and setup set it
// with InitProgramDir as their main window is created.
extern std::wstring ProgramDir;

std::wstring RemoveTrailingBackslashes(const std::wstring& path);
std::wstring EnsureTrailingBackslash(const std::wstring& path);
std::wstring ExtractBaseName(const std::wstring& fileName);
std::wstring PathWithoutExt(const std::wstring& fileName);
std::wstring RemoveQuotes(const std::wstring& text);
// Sets ProgramDir to the folder of ProgramPath, the running program file's full path.
void InitProgramDir(const std::wstring& programPath);

// The folder part of a path: up to and including its last "\" or ":" (empty when it has neither).
std::wstring ExtractFilePath(const std::wstring& fileName);
// The name part of a path: after its last "\" or ":".
std::wstring ExtractFileName(const std::wstring& fileName);

// Path expanded against the current folder as the file system resolves it (".", "..", doubled
// "\" and trailing dots and blanks of a name dropped); empty when it cannot be expanded.
std::wstring FullPathName(const std::wstring& path);
// Path with each of its levels that exists under its long name ("FILE~1.TXT", the 8.3 short
// name, becomes the name it stands for); relative stays relative. Path itself when it names nothing.
std::wstring LongPathName(const std::wstring& path);
// True when Path lies inside Folder (a full path), compared without regard to case as the file
// system compares names; Relative := what follows Folder and its backslash.
bool PathBelowFolder(const std::wstring& folder, const std::wstring& path, std::wstring& relative);
// True when Path is a full path: a drive letter, ":" and "\", or a share "\\server\share"
// (not the "\\?\" and "\\.\" forms, which pass names to the platform unparsed).
bool IsFullPath(const std::wstring& path);
// Path in the form the platform takes as it stands ("\\?\C:\..." or "\\?\UNC\server\share\..."),
// so that a file whose name is also a device's is that file: a share or another system can hold
// an "aux.c" or a "nul.txt", which by its plain path would open the device. Only a full path
// without "." and ".." levels, doubled "\" or "/" is changed; any other text stays as it is.
std::wstring LiteralPath(const std::wstring& path);
// A folder that a file search could not list, with the system's error code.
struct TListFailure {
  std::wstring Folder;
  unsigned long Error = 0;
};
// Appends to List the full paths of Folder's files whose names match Mask ("*.*": every file),
// depth first when Recursive. Leaves the current folder at Folder. False when a folder could not
// be listed (the others still are): Failure (when given) names the first and why.
bool FindFiles(const std::wstring& mask, const std::wstring& folder, bool recursive, TStringList& list,
               TListFailure* failure = nullptr);
// Deletes a file even when it is read-only, hidden or system, or named like a device (by its
// literal path); silent on any failure.
void ForceDeleteFile(const std::wstring& fileName);

// ---- Program start, folder dialog and sound device ----

// Hands FileName to the shell's "open" verb with Params unchanged. An empty Dir means
// FileName's own folder, ShowCmd 0 a normal window. True when the shell accepted it; never waits.
bool RunProgram(const std::wstring& fileName, const std::wstring& params, const std::wstring& dir, int showCmd);
// What the copier and setup show when a program they start from their "Files" folder is not
// there: "Ошибка: Нет файла - ", Path, and the hint that an antivirus may have removed it.
std::wstring MissingSiblingMessage(const std::wstring& path);

// The shell's folder dialog owned by Owner, opening with Folder selected, every window of the
// thread disabled while it is open. True and Folder := the chosen path when the user chose
// one; False with Folder unchanged otherwise. COM must be initialised on the calling thread.
bool BrowseForFolder(HWND owner, std::wstring& folder);

// True when the platform reports at least one wave-output device.
bool SoundCardPresent();

// ---- Shell folders and shortcut writing ----
// Each lookup reads the registry afresh and only reads: a folder with exactly one trailing
// backslash, or an empty text when the value is missing or empty. A value that is not text
// raises ERegistryException.
std::wstring GetSendToFolder();
std::wstring GetDesktopFolder();
// The all-users desktop; the user's desktop when the machine records none.
std::wstring GetCommonDesktopFolder();
std::wstring GetProgramFilesFolder();

// A shortcut that could not be written whole: its file and the system's error code (from the
// file system or the shell link object), 0 when it was saved but did not read back as asked.
struct TShortcutFailure {
  std::wstring Path;
  unsigned long Error = 0;
};

// Writes the shortcut file LinkFile, replacing one of that name (a read-only one too), to Target
// with Params as its arguments and Target's folder as its working folder. It is saved under a
// name of its own beside LinkFile, read back and compared with what was asked, and only then
// put in LinkFile's place with one replace: False, with LinkFile as it was and nothing left
// beside it, when a step fails; Failure (when given) tells why. COM must be initialised by the
// caller (EOleSysError otherwise).
bool CreateShortcut(const std::wstring& linkFile, const std::wstring& params, const std::wstring& target,
                    TShortcutFailure* failure = nullptr);
// What the programs tell the user of Failure: "Не удалось записать ярлык - ", its file and why.
std::wstring ShortcutFailureMessage(const TShortcutFailure& failure);
// Puts LinkName (a bare file name) on the all-users desktop, or on the user's own when it
// cannot be written there and is not there; writes nothing and gives True when the user's
// desktop already holds that name. False when the shortcut could not be written where it goes (Failure tells why).
bool CreateDesktopShortcut(const std::wstring& linkName, const std::wstring& params, const std::wstring& target,
                           TShortcutFailure* failure = nullptr);

// ---- Folder-tree copy ----
// Each reports by its result. Paths are full local paths with "\" separators.

// The first copy that failed: the file it failed on and the system's error code (0 when the
// target was the source itself).
struct TCopyFailure {
  std::wstring Path;
  unsigned long Error = 0;
};

// The access of the next file open: 0 read only, 1 write only, 2 read and write (the start value).
extern int FileMode;
void SetFileModeRead();
void SetFileModeReadWrite();
// The folders of Path (ending in "\") that ForceFolders tests and makes, outermost first: each
// part of it that ends in a "\", with a share's "\\server\share\" as one level, since neither
// "\\" nor "\\server\" is a folder. Empty for the "\\?\" and "\\.\" forms and a share
// without its name.
std::vector<std::wstring> FolderLevels(const std::wstring& path);
// Creates the missing folders of Path, outermost first. True when every level exists
// afterwards; False for an empty text or a lone "\", for a path without levels, and at the
// first level it cannot make.
bool ForceFolders(const std::wstring& path);
// Path as a full path with long names: the longest part of it that exists in the file
// system's long names, the rest (not there yet) as written. Path itself when it cannot be expanded.
std::wstring LongFullPathName(const std::wstring& path);
// True when A and B name one file or folder: the same long full path without regard to case,
// or, for two that exist, the same object of the file system (another drive letter onto it).
bool IsSameFile(const std::wstring& a, const std::wstring& b);
// True when Path is Folder itself or lies somewhere below it, however either is spelled.
bool IsInFolder(const std::wstring& path, const std::wstring& folder);
// Copies Source to Target in blocks, making Target's folders first and giving it Source's
// last-write time (two-second resolution). The copy is made beside Target and replaces it (also
// a read-only, hidden or system one) only once it is whole. False, with both untouched, when
// Target is Source itself however spelled; False with the old Target as it was and no partial
// copy left when reading, writing (a full disk) or the replace fails. On False, Failure (when
// given) tells which file failed and why.
bool CopyOneFile(const std::wstring& source, const std::wstring& target, TCopyFailure* failure = nullptr);
// Copies every file below SourceFolder (as the file search writes it) to the same relative
// path below DestFolder, going on after a failed file. True when all were copied or there was
// none; an empty sub-folder is not made. Leaves the current folder at SourceFolder. On False,
// Failure (when given) holds the first file that failed, or a folder that could not be listed.
bool CopyFolderTree(const std::wstring& sourceFolder, const std::wstring& destFolder,
                    TCopyFailure* failure = nullptr);
