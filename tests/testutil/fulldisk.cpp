#include "fulldisk.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tempdir.h"

namespace fs = std::filesystem;

namespace {
// The same place as Wine's drive Z: (the Linux root) names it.
std::wstring ThroughDriveZ(const char* linuxPath) {
  std::wstring path = L"Z:";
  for (const char* p = linuxPath; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

constexpr uint64_t kPage = 4096;
}  // namespace

FullDisk::FullDisk(const char* linuxFolder) {
  const std::wstring root = ThroughDriveZ(linuxFolder);
  std::ifstream state(fs::path(root + L".state"));
  std::string first, reason;
  std::getline(state, first);
  std::getline(state, reason);
  if (first != "mounted") {
    needsRoot_ = first == "no-root";
    unavailable_ = reason.empty() ? L"no small volume: its fixture did not run (" + root + L")"
                                  : std::wstring(reason.begin(), reason.end());
    return;
  }
  static unsigned counter = 0;
  path_ = root + L"\\t" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
  fs::create_directories(path_);
}

FullDisk::~FullDisk() {
  if (path_.empty()) return;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(path_, ec)) SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(path_, ec);
}

std::wstring FullDisk::File(const std::wstring& relative, const std::string& bytes) const {
  const std::wstring p = path_ + L"\\" + relative;
  fs::create_directories(fs::path(p).parent_path());
  WriteFileBytes(p, bytes);
  return p;
}

void FullDisk::Fill(uint64_t freeBytes) {
  const std::wstring filler = path_ + L"\\filler";
  HANDLE h = CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  const std::vector<char> block(64 * 1024, 'f');
  uint64_t size = 0;
  for (;;) {
    DWORD written = 0;
    const BOOL ok = WriteFile(h, block.data(), static_cast<DWORD>(block.size()), &written, nullptr);
    size += written;
    if (!ok || written < block.size()) break;
  }
  // The volume counts whole pages: giving pages back frees exactly that room.
  const uint64_t giveBack = (freeBytes + kPage - 1) / kPage * kPage;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size > giveBack ? size - giveBack : 0);
  SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
  SetEndOfFile(h);
  CloseHandle(h);
}
