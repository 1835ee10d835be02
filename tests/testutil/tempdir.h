#pragma once
// A fresh temporary folder per test, removed with everything in it afterwards.
#include <string>
#include <vector>

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path without a trailing backslash.
  const std::wstring& Path() const { return path_; }
  // Path + "\" + relative; creates missing parent folders of a file.
  std::wstring File(const std::wstring& relative, const std::string& bytes = "") const;
  std::wstring Folder(const std::wstring& relative) const;

private:
  std::wstring path_;
};

std::string ReadFileBytes(const std::wstring& path);
// The lines of the record a started test helper (tests/utilities/recorder) writes, once it is
// there whole: its working folder, its window state and its arguments. Empty when none came
// within Ms milliseconds.
std::vector<std::wstring> WaitForRecordLines(const std::wstring& path, int ms = 10000);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
// The names directly in Folder, sorted: what a failed write may have left beside its file.
std::vector<std::wstring> NamesIn(const std::wstring& folder);
