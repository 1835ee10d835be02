#include "files.h"

#include <windows.h>

#include <algorithm>

#include "handle.h"

bool IsExistingFile(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

ReadOutcome ReadFileStart(const std::wstring& path, size_t maxBytes, FileAccess access, std::string& bytes) {
  bytes.clear();
  DWORD rights = access == FileAccess::ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  TOwnedHandle h(CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.IsOpen()) return ReadOutcome::NotOpened;
  ReadOutcome outcome = ReadOutcome::Read;
  char buffer[4096];
  while (bytes.size() < maxBytes) {
    DWORD want = static_cast<DWORD>(std::min(sizeof buffer, maxBytes - bytes.size()));
    DWORD got = 0;
    if (!ReadFile(h.Get(), buffer, want, &got, nullptr)) {
      outcome = ReadOutcome::ReadFailed;
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return outcome;
}

namespace {
// A name of its own in Target's folder: "~tq", eight hex digits and ".tmp", short so that it
// fits wherever a short name does.
std::wstring CandidateBeside(const std::wstring& target, unsigned attempt) {
  static unsigned counter = 0;
  unsigned unique = (GetCurrentProcessId() << 16) ^ GetTickCount() ^ (++counter * 2654435761u) ^ attempt;
  std::wstring name = L"~tq";
  for (int shift = 28; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(unique >> shift) & 15];
  const size_t folderEnd = target.find_last_of(L"\\:");
  return (folderEnd == std::wstring::npos ? std::wstring() : target.substr(0, folderEnd + 1)) + name + L".tmp";
}

// The reason of a replace that the platform refused as "access denied": a target that another
// program holds open says so when it is opened, where the rename only says it may not.
DWORD ReasonOfRefusedReplace(const std::wstring& target, DWORD error) {
  if (error != ERROR_ACCESS_DENIED || !IsExistingFile(target)) return error;
  TOwnedHandle probe(CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return !probe.IsOpen() && GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : error;
}
}  // namespace

TReplacement::TReplacement(const std::wstring& target, DWORD access) : target_(target), file_(INVALID_HANDLE_VALUE) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    path_ = CandidateBeside(target, attempt);
    file_ = TOwnedHandle(
        CreateFileW(path_.c_str(), access, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file_.IsOpen()) {
      error_ = 0;
      return;
    }
    error_ = GetLastError();
    if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) break;
  }
  path_.clear();
}

TReplacement::~TReplacement() {
  file_.Close();
  if (!committed_ && !path_.empty()) DeleteFileW(path_.c_str());
}

unsigned long TReplacement::Write(const void* data, size_t size) {
  if (error_ != 0) return error_;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file_.Get(), bytes, want, &written, nullptr)) return GetLastError();
    if (written != want) return ERROR_DISK_FULL;
    bytes += written;
    size -= written;
  }
  return 0;
}

unsigned long TReplacement::Close() { return file_.Close() ? 0 : GetLastError(); }

unsigned long TReplacement::Commit(bool evenReadOnly) {
  if (error_ != 0) return error_;
  // Its last data on the disk before its name stands for the target's: another writer's
  // (closed) file is opened again for that.
  if (!file_.IsOpen())
    file_ = TOwnedHandle(CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_.IsOpen() || !FlushFileBuffers(file_.Get())) {
    const DWORD error = GetLastError();
    file_.Close();
    return error;
  }
  if (!file_.Close()) return GetLastError();

  // Windows does not replace a read-only file (Wine would): it is refused, or made writable
  // for the moment of the replace.
  const DWORD attributes = GetFileAttributesW(target_.c_str());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                        (attributes & FILE_ATTRIBUTE_READONLY);
  if (readOnly && !evenReadOnly) return ERROR_ACCESS_DENIED;
  if (readOnly) SetFileAttributesW(target_.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!MoveFileExW(path_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ReasonOfRefusedReplace(target_, GetLastError());
    if (readOnly) SetFileAttributesW(target_.c_str(), attributes);
    return error;
  }
  committed_ = true;
  return 0;
}

unsigned long WriteFileWhole(const std::wstring& path, const std::string& bytes) {
  TReplacement file(path, GENERIC_WRITE);
  if (file.Error() != 0) return file.Error();
  if (unsigned long error = file.Write(bytes.data(), bytes.size())) return error;
  return file.Commit(false);
}
