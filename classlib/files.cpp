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

WriteOutcome RewriteFile(const std::wstring& path, const std::string& bytes) {
  TOwnedHandle h(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.IsOpen()) return WriteOutcome::NotCreated;
  DWORD written = 0;
  BOOL ok = WriteFile(h.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  return ok && written == bytes.size() ? WriteOutcome::Written : WriteOutcome::WriteFailed;
}
