#include "tempdir.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// A test's folder may hold files named like devices (aux.c, nul.txt): by the plain path the
// platform would open the device, and a serial one never answers.
std::wstring Literal(const std::wstring& path) { return L"\\\\?\\" + path; }
}  // namespace

TempDir::TempDir() {
  static unsigned counter = 0;
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  path_ = std::wstring(base) + L"tq" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
  fs::remove_all(Literal(path_));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // Leave the folder before removing it: FindFiles makes searched folders current.
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  SetCurrentDirectoryW(base);
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(Literal(path_), ec))
    SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(Literal(path_), ec);
}

std::wstring TempDir::File(const std::wstring& relative, const std::string& bytes) const {
  std::wstring p = path_ + L"\\" + relative;
  fs::create_directories(fs::path(p).parent_path());
  WriteFileBytes(p, bytes);
  return p;
}

std::wstring TempDir::Folder(const std::wstring& relative) const {
  std::wstring p = path_ + L"\\" + relative;
  fs::create_directories(p);
  return p;
}

std::string ReadFileBytes(const std::wstring& path) {
  std::ifstream in(fs::path(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::wstring> WaitForRecordLines(const std::wstring& path, int ms) {
  std::string bytes;
  // A record holds at least its folder and window-state lines, each ending in a line break.
  for (int waited = 0;; waited += 50) {
    bytes = FileExists(path) ? ReadFileBytes(path) : std::string();
    if (std::count(bytes.begin(), bytes.end(), '\n') >= 2 && bytes.back() == '\n') break;
    if (waited >= ms) return {};
    Sleep(50);
  }
  std::wstring text(bytes.size(), L'\0');
  text.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                      text.data(), static_cast<int>(text.size()))));
  std::vector<std::wstring> lines;
  std::wistringstream in(text);
  for (std::wstring line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const auto& e : fs::directory_iterator(Literal(folder))) names.push_back(e.path().filename().wstring());
  std::sort(names.begin(), names.end());
  return names;
}
