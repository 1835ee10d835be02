#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "codepage.h"
#include "mysys.h"
#include "stringlist.h"
#include "tempdir.h"

namespace {
FILETIME LastWrite(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d);
  return d.ftLastWriteTime;
}

uint64_t Ticks(const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// A local date and time, as the user's clock shows it, for a file.
void SetLocalLastWrite(const std::wstring& path, WORD year, WORD month, WORD day, WORD h, WORD m, WORD s, WORD ms) {
  SYSTEMTIME st{year, month, 0, day, h, m, s, ms};
  FILETIME local, utc;
  SystemTimeToFileTime(&st, &local);
  LocalFileTimeToFileTime(&local, &utc);
  HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  SetFileTime(f, nullptr, nullptr, &utc);
  CloseHandle(f);
}

SYSTEMTIME LocalLastWrite(const std::wstring& path) {
  FILETIME t = LastWrite(path), local;
  FileTimeToLocalFileTime(&t, &local);
  SYSTEMTIME st;
  FileTimeToSystemTime(&local, &st);
  return st;
}

DWORD Attributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

std::vector<std::wstring> Found(const std::wstring& folder) {
  TStringList list;
  FindFiles(L"*.*", folder, true, list);
  return list.Strings();
}

// The same file as Wine's drive Z: (the Linux root) writes it, when Wine tells its Linux path.
std::wstring ThroughDriveZ(const std::wstring& path) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return {};
  char* name = unixName(path.c_str());
  if (!name) return {};
  std::wstring z = L"Z:";
  for (const char* p = name; *p; ++p) z += *p == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
  HeapFree(GetProcessHeap(), 0, name);
  return z;
}

class ExclusiveOpen {
public:
  explicit ExclusiveOpen(const std::wstring& path)
      : h_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~ExclusiveOpen() { CloseHandle(h_); }
  bool Open() const { return h_ != INVALID_HANDLE_VALUE; }

private:
  HANDLE h_;
};

TEST(ForceFolders, MakesEveryMissingLevelOutermostFirst) {
  TempDir dir;
  std::wstring deep = dir.Path() + L"\\a\\b\\c";
  EXPECT_TRUE(ForceFolders(deep));
  EXPECT_TRUE(Attributes(deep) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(ForceFolders(dir.Path() + L"\\x\\y\\"));
  EXPECT_TRUE(Attributes(dir.Path() + L"\\x\\y") & FILE_ATTRIBUTE_DIRECTORY);
  // An existing folder, and a drive root, exist already.
  EXPECT_TRUE(ForceFolders(deep));
  EXPECT_TRUE(ForceFolders(L"C:\\"));
}

TEST(ForceFolders, RefusesEmptyTextLoneBackslashAndALevelThatIsAFile) {
  TempDir dir;
  EXPECT_FALSE(ForceFolders(L""));
  EXPECT_FALSE(ForceFolders(L"\\"));
  dir.File(L"file", "x");
  EXPECT_FALSE(ForceFolders(dir.Path() + L"\\file\\below"));
  EXPECT_EQ(ReadFileBytes(dir.Path() + L"\\file"), "x");
  EXPECT_FALSE(FileExists(dir.Path() + L"\\file\\below"));
}

TEST(CopyOneFile, ZeroLengthSourceGivesEmptyTargetWithItsTimeInTwoSecondSteps) {
  TempDir dir;
  std::wstring source = dir.File(L"empty.bin");
  SetLocalLastWrite(source, 2019, 5, 6, 12, 34, 57, 600);
  std::wstring target = dir.Path() + L"\\new\\deeper\\empty.bin";
  ASSERT_TRUE(CopyOneFile(source, target));
  EXPECT_EQ(ReadFileBytes(target), "");
  SYSTEMTIME t = LocalLastWrite(target);
  EXPECT_EQ(t.wYear, 2019);
  EXPECT_EQ(t.wMonth, 5);
  EXPECT_EQ(t.wDay, 6);
  EXPECT_EQ(t.wHour, 12);
  EXPECT_EQ(t.wMinute, 34);
  EXPECT_EQ(t.wSecond, 56);
  EXPECT_EQ(t.wMilliseconds, 0);
  EXPECT_EQ(FileMode, 2);
}

TEST(CopyOneFile, CopiesManyBlocksExactlyOverALongerTarget) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 100001; ++i) bytes += static_cast<char>((i * 7919) % 251);
  std::wstring source = dir.File(L"src.bin", bytes);
  std::wstring target = dir.File(L"dst.bin", std::string(300000, 'x'));
  ASSERT_TRUE(CopyOneFile(source, target));
  EXPECT_EQ(ReadFileBytes(target), bytes);
  EXPECT_EQ(ReadFileBytes(source), bytes);
}

TEST(CopyOneFile, ReplacesReadOnlyHiddenAndSystemTargets) {
  const DWORD cases[] = {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN,
                         FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY};
  for (DWORD attrs : cases) {
    TempDir dir;
    std::wstring source = dir.File(L"src.txt", "new");
    SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_ARCHIVE);
    std::wstring target = dir.File(L"dst.txt", "old contents");
    SetFileAttributesW(target.c_str(), attrs);
    EXPECT_TRUE(CopyOneFile(source, target)) << attrs;
    EXPECT_EQ(ReadFileBytes(target), "new") << attrs;
    EXPECT_EQ(Attributes(target) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u)
        << attrs;
  }
}

TEST(CopyOneFile, RefusesTheSourceItselfHoweverSpelled) {
  TempDir dir;
  std::wstring source = dir.File(L"Sub\\Vorlant.exe", "program");
  SetLocalLastWrite(source, 2020, 1, 2, 3, 4, 5, 0);
  const uint64_t before = Ticks(LastWrite(source));
  std::wstring root = dir.Path();
  std::vector<std::wstring> spellings = {
      source,
      root + L"\\SUB\\vorlant.EXE",
      root + L"\\Sub\\\\Vorlant.exe",
      root + L"\\Sub\\.\\Vorlant.exe",
      root + L"\\Other\\..\\Sub\\Vorlant.exe",
      root + L"/Sub/Vorlant.exe",
  };
  std::wstring z = ThroughDriveZ(source);
  if (!z.empty()) spellings.push_back(z);
  for (const std::wstring& target : spellings) {
    EXPECT_FALSE(CopyOneFile(source, target)) << target;
    EXPECT_EQ(ReadFileBytes(source), "program") << target;
    EXPECT_EQ(Ticks(LastWrite(source)), before) << target;
  }
  EXPECT_FALSE(FileExists(root + L"\\Other"));
}

TEST(CopyOneFile, FalseForAMissingSourceAFolderOrATargetThatCannotBeCreated) {
  TempDir dir;
  std::wstring folder = dir.Folder(L"folder");
  std::wstring source = dir.File(L"src.txt", "abc");
  EXPECT_FALSE(CopyOneFile(dir.Path() + L"\\missing.txt", dir.Path() + L"\\out1.txt"));
  EXPECT_FALSE(FileExists(dir.Path() + L"\\out1.txt"));
  EXPECT_FALSE(CopyOneFile(folder, dir.Path() + L"\\out2.txt"));
  EXPECT_FALSE(FileExists(dir.Path() + L"\\out2.txt"));
  // A folder stands where the target would go, or another program holds the target alone.
  SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_FALSE(CopyOneFile(source, folder));
  EXPECT_EQ(Attributes(folder) & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  std::wstring held = dir.File(L"held.txt", "kept");
  {
    ExclusiveOpen lock(held);
    ASSERT_TRUE(lock.Open());
    EXPECT_FALSE(CopyOneFile(source, held));
  }
  EXPECT_EQ(ReadFileBytes(held), "kept");
  EXPECT_EQ(FileMode, 2);
}

class CopyFolderTreeTest : public testing::Test {
protected:
  void SetUp() override {
    source = dir.Folder(L"dist\\Files");
    dir.File(L"dist\\Files\\Vorlant.exe", "copier");
    dir.File(L"dist\\Files\\WENDRIX.exe", "tool");
    dir.File(L"dist\\Files\\sub\\a.txt", "a");
    dir.File(L"dist\\Files\\sub\\deeper\\b.txt", "b");
    dir.File(L"dist\\Files\\z.txt", "z");
    SetFileAttributesW(dir.File(L"dist\\Files\\hidden.txt", "h").c_str(), FILE_ATTRIBUTE_HIDDEN);
    dir.Folder(L"dist\\Files\\empty");
    dest = dir.Path() + L"\\Program Files\\X\\Files";
  }
  std::wstring Relative(const std::wstring& path) const { return path.substr(source.size() + 1); }

  TempDir dir;
  std::wstring source, dest;
};

TEST_F(CopyFolderTreeTest, CopiesEveryFileKeepingTheTreeButNotEmptyFolders) {
  ASSERT_TRUE(CopyFolderTree(source + L"\\\\", dest + L"\\\\"));
  // The search left the current folder at the source.
  wchar_t current[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, current);
  EXPECT_EQ(RemoveTrailingBackslashes(current), source);
  std::vector<std::wstring> files = Found(source);
  ASSERT_EQ(files.size(), 6u);
  for (const std::wstring& f : files) EXPECT_EQ(ReadFileBytes(dest + L"\\" + Relative(f)), ReadFileBytes(f)) << f;
  EXPECT_EQ(Found(dest).size(), files.size());
  EXPECT_FALSE(FileExists(dest + L"\\empty"));
}

// The search lists the folder as the file system resolves it: every file keeps its own place
// below the target whatever form the source folder is given in.
TEST_F(CopyFolderTreeTest, AnySpellingOfTheSourceKeepsEveryFileInItsPlace) {
  const std::vector<std::wstring> files = Found(source);
  const std::wstring parent = dir.Path() + L"\\dist";
  const struct {
    const char* what;
    std::wstring text;
  } cases[] = {
      {"doubled backslash", parent + L"\\\\Files"},
      {"dot level", parent + L"\\.\\Files"},
      {"dot-dot level", parent + L"\\Files\\sub\\..\\..\\Files"},
      {"trailing dot", source + L"."},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::wstring target = dest + std::to_wstring(++n);
    EXPECT_TRUE(CopyFolderTree(c.text, target)) << c.what;
    EXPECT_EQ(Found(target).size(), files.size()) << c.what;
    for (const std::wstring& f : files)
      EXPECT_EQ(ReadFileBytes(target + L"\\" + Relative(f)), ReadFileBytes(f)) << c.what << " " << WideToUtf8(f);
  }
}

TEST_F(CopyFolderTreeTest, OntoItselfEveryFileIsRefusedAndNothingChanges) {
  std::vector<std::wstring> files = Found(source);
  EXPECT_FALSE(CopyFolderTree(source, source));
  EXPECT_EQ(Found(source), files);
  EXPECT_EQ(ReadFileBytes(source + L"\\Vorlant.exe"), "copier");
  EXPECT_EQ(ReadFileBytes(source + L"\\sub\\deeper\\b.txt"), "b");
}

TEST_F(CopyFolderTreeTest, MissingOrEmptySourceGivesTrueAndMakesNothing) {
  EXPECT_TRUE(CopyFolderTree(dir.Path() + L"\\nothing", dest));
  EXPECT_TRUE(CopyFolderTree(source + L"\\empty", dest));
  EXPECT_FALSE(FileExists(dir.Path() + L"\\Program Files"));
}

TEST_F(CopyFolderTreeTest, AnUnreadableFileInTheMiddleFailsAloneAndTheOthersAreCopied) {
  std::vector<std::wstring> files = Found(source);
  const std::wstring& middle = files[files.size() / 2];
  ExclusiveOpen lock(middle);
  ASSERT_TRUE(lock.Open());
  EXPECT_FALSE(CopyFolderTree(source, dest));
  for (const std::wstring& f : files) {
    if (f == middle)
      EXPECT_FALSE(FileExists(dest + L"\\" + Relative(f))) << f;
    else
      EXPECT_EQ(ReadFileBytes(dest + L"\\" + Relative(f)), ReadFileBytes(f)) << f;
  }
}
}  // namespace
