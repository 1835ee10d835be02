#include "mysys.h"

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "exceptions.h"
#include "files.h"
#include "handle.h"
#include "masks.h"
#include "registry.h"
#include "shelllink.h"
#include "stringlist.h"
#include "syserror.h"
#include "taskwindows.h"

std::wstring ProgramDir;

namespace {
// Position just after the last "\" or ":", 0 when there is none.
size_t NameStart(const std::wstring& fileName) {
  size_t p = fileName.find_last_of(L"\\:");
  return p == std::wstring::npos ? 0 : p + 1;
}
}  // namespace

std::wstring RemoveTrailingBackslashes(const std::wstring& path) {
  size_t end = path.size();
  while (end > 0 && path[end - 1] == L'\\') --end;
  return path.substr(0, end);
}

std::wstring EnsureTrailingBackslash(const std::wstring& path) {
  if (path.empty()) return path;
  return RemoveTrailingBackslashes(path) + L'\\';
}

std::wstring ExtractFilePath(const std::wstring& fileName) { return fileName.substr(0, NameStart(fileName)); }

std::wstring ExtractFileName(const std::wstring& fileName) { return fileName.substr(NameStart(fileName)); }

std::wstring ExtractBaseName(const std::wstring& fileName) {
  std::wstring name = ExtractFileName(fileName);
  size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring PathWithoutExt(const std::wstring& fileName) {
  return EnsureTrailingBackslash(ExtractFilePath(fileName)) + ExtractBaseName(fileName);
}

std::wstring RemoveQuotes(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c != L'"') out += c;
  return out;
}

void InitProgramDir(const std::wstring& programPath) {
  ProgramDir = EnsureTrailingBackslash(ExtractFilePath(programPath));
}

std::wstring FullPathName(const std::wstring& path) {
  DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return std::wstring();
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  full.resize(n);
  return full;
}

std::wstring LongPathName(const std::wstring& path) {
  const std::wstring literal = LiteralPath(path);
  if (literal == path || path.find_first_of(L"*?") != std::wstring::npos) {
    // Not a plain full path: the system's own expansion, which reads a level named like a
    // device as the device.
    const DWORD n = GetLongPathNameW(path.c_str(), nullptr, 0);
    std::wstring longPath(n, L'\0');
    const DWORD written = n ? GetLongPathNameW(path.c_str(), longPath.data(), n) : 0;
    if (written == 0 || written >= n) return path;
    longPath.resize(written);
    return longPath;
  }
  // Level by level, by the literal path (a level named like a device is that file): a find
  // gives the long name of a level that was given by its short one.
  const size_t rootEnd = path[0] == L'\\' ? path.find(L'\\', path.find(L'\\', 2) + 1) : 2;
  std::wstring result = path.substr(0, rootEnd);
  size_t start = rootEnd;
  while (start < path.size()) {
    const size_t end = std::min(path.find(L'\\', start + 1), path.size());
    const std::wstring level = path.substr(start + 1, end - start - 1);  // without its "\"
    WIN32_FIND_DATAW fd;
    TOwnedHandle find(level.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW(LiteralPath(result + L"\\" + level).c_str(), &fd),
                      FindClose);
    if (!find.IsOpen()) return result + path.substr(start);  // the rest names nothing: as written
    result += L"\\" + std::wstring(fd.cFileName);
    start = end;
  }
  return result;
}

bool PathBelowFolder(const std::wstring& folder, const std::wstring& path, std::wstring& relative) {
  const std::wstring base = EnsureTrailingBackslash(folder);
  if (base.empty() || path.size() <= base.size()) return false;
  const int n = static_cast<int>(base.size());
  if (CompareStringOrdinal(path.c_str(), n, base.c_str(), n, TRUE) != CSTR_EQUAL) return false;
  relative = path.substr(base.size());
  return true;
}

namespace {
// The length of the "\\server\share" at Path's start, with the "\" after it when there is one;
// 0 when Path does not begin with a share's name, as for "\\?\" and "\\.\" paths.
size_t ShareRootLength(const std::wstring& path) {
  if (path.size() < 2 || path[0] != L'\\' || path[1] != L'\\') return 0;
  const size_t serverEnd = path.find(L'\\', 2);
  if (serverEnd == std::wstring::npos || serverEnd == 2) return 0;
  const std::wstring server = path.substr(2, serverEnd - 2);
  if (server == L"?" || server == L".") return 0;
  const size_t shareEnd = std::min(path.find(L'\\', serverEnd + 1), path.size());
  if (shareEnd == serverEnd + 1) return 0;
  return shareEnd == path.size() ? shareEnd : shareEnd + 1;
}
}  // namespace

bool IsFullPath(const std::wstring& path) {
  const bool letter = !path.empty() && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
  const bool drive = letter && path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
  return drive || ShareRootLength(path) > 0;
}

std::wstring LiteralPath(const std::wstring& path) {
  if (!IsFullPath(path) || path.find(L'/') != std::wstring::npos) return path;
  const bool share = path[0] == L'\\';
  // The "\\?\" form takes every level literally, so each must already be a plain name.
  for (size_t start = share ? 2 : 3; start <= path.size();) {
    size_t end = std::min(path.find(L'\\', start), path.size());
    const std::wstring_view level(path.data() + start, end - start);
    if ((level.empty() && end != path.size()) || level == L"." || level == L"..") return path;
    start = end + 1;
  }
  return share ? L"\\\\?\\UNC\\" + path.substr(2) : L"\\\\?\\" + path;
}

std::vector<std::wstring> FolderLevels(const std::wstring& path) {
  std::vector<std::wstring> levels;
  size_t from = 0;
  if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
    from = ShareRootLength(path);
    if (from == 0) return levels;
    levels.push_back(path.substr(0, from));
  }
  for (size_t i = from; i < path.size(); ++i)
    if (path[i] == L'\\') levels.push_back(path.substr(0, i + 1));
  return levels;
}

namespace {
std::wstring CurrentFolder() {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(n, L'\0');
  n = GetCurrentDirectoryW(n, folder.data());
  folder.resize(n);
  return folder;
}

// Lists Folder (a full path ending in "\") by its literal path, as the files are read later,
// so that neither a device name nor a path past MAX_PATH stops it; sub-folders are entered by
// their literal paths too, never made the current folder. The first folder that cannot be listed
// goes into Failure, and the others are still listed.
void Search(const std::wstring& mask, std::optional<TMask>& compiled, const std::wstring& folder, bool recursive,
            TStringList& list, TListFailure& failure) {
  const auto failed = [&](DWORD error) {
    if (failure.Error == 0) failure = {RemoveTrailingBackslashes(folder), error};
  };
  WIN32_FIND_DATAW fd;
  TOwnedHandle find(FindFirstFileW((LiteralPath(folder) + L"*").c_str(), &fd), FindClose);
  if (!find.IsOpen()) {
    // A folder without even "." and "..", as a drive root can be, has nothing to list.
    if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) failed(error);
    return;
  }
  do {
    std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (recursive) Search(mask, compiled, folder + name + L"\\", recursive, list, failure);
    } else {
      bool match = mask == L"*.*";
      if (!match) {
        // Built at the first file met, so a malformed mask raises only then.
        if (!compiled) compiled.emplace(mask);
        match = compiled->Matches(name);
      }
      if (match) list.Add(folder + name);
    }
  } while (FindNextFileW(find.Get(), &fd));
  if (const DWORD error = GetLastError(); error != ERROR_NO_MORE_FILES) failed(error);
}
}  // namespace

bool FindFiles(const std::wstring& mask, const std::wstring& folderIn, bool recursive, TStringList& list,
               TListFailure* failure) {
  if (folderIn.empty()) return true;
  // The folder as the file system resolves it: listed paths are full ones. It becomes the
  // current folder, as callers have it; one that cannot be (too long for the current folder)
  // is still listed.
  const std::wstring withSlash = folderIn.back() == L'\\' ? folderIn : folderIn + L'\\';
  const std::wstring folder =
      EnsureTrailingBackslash(SetCurrentDirectoryW(withSlash.c_str()) ? CurrentFolder() : FullPathName(withSlash));
  std::optional<TMask> compiled;
  TListFailure first;
  Search(mask, compiled, folder, recursive, list, first);
  if (failure) *failure = first;
  return first.Error == 0;
}

void ForceDeleteFile(const std::wstring& fileName) {
  // Exactly the file of that name, also when its name is a device's.
  const std::wstring path = LiteralPath(fileName);
  DWORD attrs = GetFileAttributesW(path.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY)) return;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path.c_str());
}

// ---- Program start, folder dialog and sound device ----

bool RunProgram(const std::wstring& fileName, const std::wstring& params, const std::wstring& dir, int showCmd) {
  if (showCmd == 0) showCmd = SW_SHOWNORMAL;
  std::wstring workDir = dir.empty() ? ExtractFilePath(fileName) : dir;
  // Owned by the program's active window, so anything the shell shows stays in front of it.
  HINSTANCE result = ShellExecuteW(GetActiveWindow(), L"open", fileName.c_str(),
                                   params.empty() ? nullptr : params.c_str(),
                                   workDir.empty() ? nullptr : workDir.c_str(), showCmd);
  // Values up to 32 are the shell's error codes.
  return reinterpret_cast<UINT_PTR>(result) > 32;
}

std::wstring MissingSiblingMessage(const std::wstring& path) {
  return L"Ошибка: Нет файла - " + path + L" , возможно его удалил антивирус";
}

namespace {
// The folder that the open folder dialog shows selected; non-empty only while BrowseForFolder
// has a dialog open with a start folder.
std::wstring BrowseStartFolder;

// The folder dialog's callback: selects BrowseStartFolder once the dialog exists; always 0.
int CALLBACK BrowseFolderCallback(HWND wnd, UINT msg, LPARAM, LPARAM) {
  if (msg == BFFM_INITIALIZED)
    SendMessageW(wnd, BFFM_SETSELECTIONW, TRUE,
                 BrowseStartFolder.empty() ? 0 : reinterpret_cast<LPARAM>(BrowseStartFolder.c_str()));
  return 0;
}

// The shell's allocator and one block of it, both given back however the dialog ends.
struct ShellBlock {
  IMalloc* malloc = nullptr;
  void* block = nullptr;
  ~ShellBlock() {
    BrowseStartFolder.clear();
    if (malloc) {
      if (block) malloc->Free(block);
      malloc->Release();
    }
  }
};
}  // namespace

bool BrowseForFolder(HWND owner, std::wstring& folder) {
  ShellBlock shell;
  if (FAILED(SHGetMalloc(&shell.malloc)) || !shell.malloc) return false;
  shell.block = shell.malloc->Alloc(MAX_PATH * sizeof(wchar_t));
  if (!shell.block) return false;
  wchar_t* buffer = static_cast<wchar_t*>(shell.block);
  buffer[0] = L'\0';
  BrowseStartFolder = folder;

  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;  // the whole namespace from the desktop down
  info.pszDisplayName = buffer;
  info.lpszTitle = L"Select Folder";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseFolderCallback;
  info.lParam = 0;

  PIDLIST_ABSOLUTE item;
  {
    TTaskWindowsDisabled disabled;
    item = SHBrowseForFolderW(&info);
  }
  if (!item) return false;
  BOOL isPath = SHGetPathFromIDListW(item, buffer);
  shell.malloc->Free(item);
  if (!isPath) return false;
  folder = buffer;
  return true;
}

bool SoundCardPresent() { return waveOutGetNumDevs() > 0; }

// ---- Shell folders and shortcut writing ----


namespace {
std::wstring ReadShellFolder(HKEY root, const wchar_t* key, const wchar_t* value, bool orUserDesktop) {
  std::wstring folder;
  TRegistry reg(KEY_READ);
  reg.SetRootKey(root);
  reg.OpenKey(key, false);
  if (reg.ValueExists(value)) folder = reg.ReadString(value);
  if (orUserDesktop && folder.empty()) folder = GetDesktopFolder();
  return EnsureTrailingBackslash(folder);
}

const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

std::wstring GetSendToFolder() { return ReadShellFolder(HKEY_CURRENT_USER, kUserShellFolders, L"SendTo", false); }

std::wstring GetDesktopFolder() { return ReadShellFolder(HKEY_CURRENT_USER, kUserShellFolders, L"Desktop", false); }

std::wstring GetCommonDesktopFolder() {
  return ReadShellFolder(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\Shell Folders",
                         L"Common Desktop", true);
}

std::wstring GetProgramFilesFolder() {
  return ReadShellFolder(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir",
                         false);
}

namespace {
// A COM result as the system's error code: the plain code when it carries one.
unsigned long ErrorOfResult(HRESULT hr) {
  return HRESULT_FACILITY(hr) == FACILITY_WIN32 ? HRESULT_CODE(hr) : static_cast<unsigned long>(hr);
}
}  // namespace

bool CreateShortcut(const std::wstring& linkFile, const std::wstring& params, const std::wstring& target,
                    TShortcutFailure* failure) {
  auto failed = [&](unsigned long error) {
    if (failure) *failure = {linkFile, error};
    return false;
  };
  ShellLinkObject shell;
  shell.Link()->SetArguments(params.c_str());
  shell.Link()->SetPath(target.c_str());
  shell.Link()->SetWorkingDirectory(ExtractFilePath(target).c_str());
  // The shell makes a target full and may keep it in the ANSI code page (Wine does): the asked
  // target is compared as the shell's own whole save gives it back, the other two as asked.
  TShortcutTexts asked;
  if (HRESULT hr = shell.SavedTexts(asked); FAILED(hr)) return failed(ErrorOfResult(hr));
  asked.Arguments = params;
  asked.WorkingDir = ExtractFilePath(target);

  TReplacement file(linkFile, GENERIC_WRITE);
  if (file.Error() != 0) return failed(file.Error());
  if (unsigned long error = file.Close()) return failed(error);
  if (HRESULT hr = shell.File()->Save(file.Path().c_str(), FALSE); FAILED(hr)) return failed(ErrorOfResult(hr));
  // A save that a full disk cut short reports success all the same: only reading the file back
  // tells.
  ShellLinkObject saved;
  if (FAILED(saved.File()->Load(file.Path().c_str(), STGM_READ)) || saved.Texts() != asked) return failed(0);
  if (unsigned long error = file.Commit(true)) return failed(error);
  return true;
}

std::wstring ShortcutFailureMessage(const TShortcutFailure& failure) {
  return L"Не удалось записать ярлык - " + failure.Path + L"\n" +
         (failure.Error != 0 ? SystemErrorText(failure.Error) : L"Ярлык записан не полностью");
}

bool CreateDesktopShortcut(const std::wstring& linkName, const std::wstring& params, const std::wstring& target,
                           TShortcutFailure* failure) {
  if (IsExistingFile(GetDesktopFolder() + linkName)) return true;
  if (CreateShortcut(GetCommonDesktopFolder() + linkName, params, target, failure)) return true;
  // The user's desktop only when the shortcut is on neither: one that stays on the common
  // desktop, as it was, is not doubled.
  if (IsExistingFile(GetCommonDesktopFolder() + linkName)) return false;
  return CreateShortcut(GetDesktopFolder() + linkName, params, target, failure);
}
