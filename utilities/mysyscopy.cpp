// Folder-tree copy: the routines setup installs the distribution with.
#include <windows.h>

#include <vector>

#include "files.h"
#include "handle.h"
#include "mysys.h"
#include "stringlist.h"

int FileMode = 2;

void SetFileModeRead() { FileMode = 0; }
void SetFileModeReadWrite() { FileMode = 2; }

bool ForceFolders(const std::wstring& path) {
  std::wstring p = path;
  if (!p.empty() && p.back() == L'\\') p.pop_back();
  if (p.empty()) return false;
  const std::vector<std::wstring> levels = FolderLevels(p + L'\\');
  if (levels.empty()) return false;
  for (const std::wstring& level : levels) {
    if (IsExistingFolder(level)) continue;
    if (!CreateDirectoryW(level.c_str(), nullptr)) return false;
  }
  return true;
}

std::wstring LongFullPathName(const std::wstring& path) {
  const std::wstring full = FullPathName(path);
  if (full.empty()) return path;
  // A long name and its short 8.3 form name the same file; the part that does not exist yet
  // has no other form.
  for (size_t end = full.size(); end > 0;) {
    const std::wstring head = full.substr(0, end);
    const DWORD m = GetLongPathNameW(head.c_str(), nullptr, 0);
    if (m != 0) {
      std::wstring longHead(m, L'\0');
      longHead.resize(GetLongPathNameW(head.c_str(), longHead.data(), m));
      return longHead + full.substr(end);
    }
    end = full.rfind(L'\\', end - 1);
    if (end == std::wstring::npos) break;
  }
  return full;
}

namespace {
// The file or folder Path leads to, opened for no access; not open when none is there.
TOwnedHandle OpenForIdentity(const std::wstring& path) {
  return TOwnedHandle(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}
}  // namespace

bool IsSameFile(const std::wstring& a, const std::wstring& b) {
  const std::wstring fullA = RemoveTrailingBackslashes(LongFullPathName(a));
  const std::wstring fullB = RemoveTrailingBackslashes(LongFullPathName(b));
  if (CompareStringOrdinal(fullA.c_str(), -1, fullB.c_str(), -1, TRUE) == CSTR_EQUAL) return true;
  const TOwnedHandle ha = OpenForIdentity(a);
  if (!ha.IsOpen()) return false;
  const TOwnedHandle hb = OpenForIdentity(b);
  if (!hb.IsOpen()) return false;
  BY_HANDLE_FILE_INFORMATION ia, ib;
  return GetFileInformationByHandle(ha.Get(), &ia) && GetFileInformationByHandle(hb.Get(), &ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow && (ia.nFileIndexHigh != 0 || ia.nFileIndexLow != 0);
}

bool IsInFolder(const std::wstring& path, const std::wstring& folder) {
  for (const std::wstring& level : FolderLevels(EnsureTrailingBackslash(LongFullPathName(path))))
    if (IsSameFile(level, folder)) return true;
  return false;
}

namespace {
DWORD AccessOfFileMode() {
  switch (FileMode) {
    case 0: return GENERIC_READ;
    case 1: return GENERIC_WRITE;
    default: return GENERIC_READ | GENERIC_WRITE;
  }
}

// Other processes may read and write the source meanwhile.
TOwnedHandle OpenForReading(const std::wstring& path) {
  return TOwnedHandle(CreateFileW(path.c_str(), AccessOfFileMode(), FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The source's last-write time as the target gets it: a local date and time of two-second
// resolution. False when the time has no such form (before 1980).
bool TwoSecondLastWrite(HANDLE source, FILETIME& result) {
  FILETIME written, local;
  WORD date, time;
  return GetFileTime(source, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local) &&
         FileTimeToDosDateTime(&local, &date, &time) && DosDateTimeToFileTime(date, time, &local) &&
         LocalFileTimeToFileTime(&local, &result);
}

constexpr DWORD kBlockSize = 32000;
}  // namespace

bool CopyOneFile(const std::wstring& source, const std::wstring& target, TCopyFailure* failure) {
  auto failed = [failure](const std::wstring& path, DWORD error) {
    if (failure) *failure = {path, error};
    return false;
  };
  const DWORD sourceAttributes = GetFileAttributesW(source.c_str());
  if (sourceAttributes == INVALID_FILE_ATTRIBUTES) return failed(source, GetLastError());
  // What the system says when a folder is opened as a file.
  if (sourceAttributes & FILE_ATTRIBUTE_DIRECTORY) return failed(source, ERROR_ACCESS_DENIED);
  if (IsExistingFile(target) && IsSameFile(source, target)) return failed(target, 0);

  ForceFolders(ExtractFilePath(target));

  SetFileModeRead();
  TOwnedHandle in = OpenForReading(source);
  const DWORD openError = GetLastError();
  SetFileModeReadWrite();
  if (!in.IsOpen()) return failed(source, openError);

  // The copy is made beside the target and replaces it only once it is whole: a full disk or a
  // failed read leaves the old target as it was, and the partial copy goes with `out`.
  TReplacement out(target, AccessOfFileMode());
  if (out.Error() != 0) return failed(target, out.Error());
  {
    std::vector<char> buffer(kBlockSize);
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(in.Get(), buffer.data(), kBlockSize, &got, nullptr)) return failed(source, GetLastError());
      if (got == 0) break;
      if (unsigned long error = out.Write(buffer.data(), got)) return failed(target, error);
    }
  }

  FILETIME lastWrite;
  if (TwoSecondLastWrite(in.Get(), lastWrite)) SetFileTime(out.Handle(), nullptr, nullptr, &lastWrite);
  if (!in.Close()) return failed(source, GetLastError());
  // An existing read-only, hidden or system target is replaced. A target held for a moment
  // only (a virus scanner, the shell reading it): one more try, at once.
  unsigned long error = out.Commit(true);
  if (error != 0 && IsExistingFile(target)) error = out.Commit(true);
  if (error != 0) return failed(target, error);
  return true;
}

bool CopyFolderTree(const std::wstring& sourceFolder, const std::wstring& destFolder, TCopyFailure* failure) {
  bool result = true;
  const std::wstring source = RemoveTrailingBackslashes(sourceFolder);
  // The search lists the folder as the file system resolves it, whatever form the text has;
  // taken before the search moves the current folder.
  const std::wstring resolved = FullPathName(source + L"\\");
  const std::wstring dest = EnsureTrailingBackslash(destFolder);
  TStringList found;
  TListFailure unlisted;
  // A folder that could not be listed leaves its files out: the tree is not copied whole. A
  // source that is not there has nothing to copy.
  if (!FindFiles(L"*.*", source, true, found, &unlisted) && IsExistingFolder(source)) {
    if (failure) *failure = {unlisted.Folder, unlisted.Error};
    result = false;
  }
  for (const std::wstring& path : found.Strings()) {
    std::wstring relative;
    TCopyFailure one{path, ERROR_BAD_PATHNAME};
    if (PathBelowFolder(resolved, path, relative) && CopyOneFile(path, dest + relative, &one)) continue;
    if (result && failure) *failure = one;
    result = false;
  }
  return result;
}
