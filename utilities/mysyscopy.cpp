// Folder-tree copy: the routines setup installs the distribution with.
#include <windows.h>

#include <vector>

#include "files.h"
#include "mysys.h"
#include "stringlist.h"

int FileMode = 2;

void SetFileModeRead() { FileMode = 0; }
void SetFileModeReadWrite() { FileMode = 2; }

bool ForceFolders(const std::wstring& path) {
  std::wstring p = path;
  if (!p.empty() && p.back() == L'\\') p.pop_back();
  if (p.empty()) return false;
  p += L'\\';
  // Each prefix that ends in a backslash names one level, outermost first.
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != L'\\') continue;
    std::wstring level = p.substr(0, i + 1);
    if (IsExistingFolder(level)) continue;
    if (!CreateDirectoryW(level.c_str(), nullptr)) return false;
  }
  return true;
}

namespace {
DWORD AccessOfFileMode() {
  switch (FileMode) {
    case 0: return GENERIC_READ;
    case 1: return GENERIC_WRITE;
    default: return GENERIC_READ | GENERIC_WRITE;
  }
}

// Both opens let other processes read and write the file meanwhile.
HANDLE OpenForReading(const std::wstring& path) {
  return CreateFileW(path.c_str(), AccessOfFileMode(), FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateEmpty(const std::wstring& path) {
  return CreateFileW(path.c_str(), AccessOfFileMode(), FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The full path with long names: a long name and its short 8.3 form name the same file.
std::wstring FullPathOf(const std::wstring& name) {
  std::wstring full = FullPathName(name);
  if (full.empty()) return name;
  DWORD m = GetLongPathNameW(full.c_str(), nullptr, 0);
  if (m == 0) return full;
  std::wstring longName(m, L'\0');
  longName.resize(GetLongPathNameW(full.c_str(), longName.data(), m));
  return longName;
}

// True when both paths name one existing file: the file system's identity of the two, and
// the normalised full paths compared without regard to case for a file system that gives none.
bool SameFile(const std::wstring& a, const std::wstring& b) {
  if (CompareStringOrdinal(FullPathOf(a).c_str(), -1, FullPathOf(b).c_str(), -1, TRUE) == CSTR_EQUAL) return true;
  HANDLE ha = CreateFileW(a.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ha == INVALID_HANDLE_VALUE) return false;
  HANDLE hb = CreateFileW(b.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool same = false;
  if (hb != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (GetFileInformationByHandle(ha, &ia) && GetFileInformationByHandle(hb, &ib))
      same = ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
             ia.nFileIndexLow == ib.nFileIndexLow && (ia.nFileIndexHigh != 0 || ia.nFileIndexLow != 0);
    CloseHandle(hb);
  }
  CloseHandle(ha);
  return same;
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

bool CopyOneFile(const std::wstring& source, const std::wstring& target) {
  if (!IsExistingFile(source)) return false;
  if (IsExistingFile(target) && SameFile(source, target)) return false;

  ForceFolders(ExtractFilePath(target));
  // An existing read-only, hidden or system target can then be replaced.
  if (IsExistingFile(target)) SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);

  SetFileModeRead();
  HANDLE in = OpenForReading(source);
  SetFileModeReadWrite();
  if (in == INVALID_HANDLE_VALUE) return false;

  HANDLE out = CreateEmpty(target);
  if (out == INVALID_HANDLE_VALUE) {
    CloseHandle(in);
    return false;
  }

  // Undoes a copy that failed half-way: no partial target is left.
  auto abortCopy = [&] {
    CloseHandle(out);
    CloseHandle(in);
    DeleteFileW(target.c_str());
    return false;
  };

  {
    std::vector<char> buffer(kBlockSize);
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(in, buffer.data(), kBlockSize, &got, nullptr)) return abortCopy();
      if (got == 0) break;
      DWORD written = 0;
      if (!WriteFile(out, buffer.data(), got, &written, nullptr) || written != got) return abortCopy();
    }
  }

  FILETIME lastWrite;
  if (TwoSecondLastWrite(in, lastWrite)) SetFileTime(out, nullptr, nullptr, &lastWrite);
  bool closed = CloseHandle(out) != FALSE;
  closed = (CloseHandle(in) != FALSE) && closed;
  return closed;
}

bool CopyFolderTree(const std::wstring& sourceFolder, const std::wstring& destFolder) {
  bool result = true;
  const std::wstring source = RemoveTrailingBackslashes(sourceFolder);
  // The search lists the folder as the file system resolves it, whatever form the text has;
  // taken before the search moves the current folder.
  const std::wstring resolved = FullPathName(source + L"\\");
  const std::wstring dest = EnsureTrailingBackslash(destFolder);
  TStringList found;
  FindFiles(L"*.*", source, true, found);
  for (const std::wstring& path : found.Strings()) {
    std::wstring relative;
    if (!PathBelowFolder(resolved, path, relative) || !CopyOneFile(path, dest + relative)) result = false;
  }
  return result;
}
