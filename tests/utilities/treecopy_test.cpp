#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "codepage.h"
#include "imports.h"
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

// The short 8.3 form of an existing path, or an empty text when the file system gives none.
std::wstring ShortName(const std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  DWORD n = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH || path == buffer) return {};
  return buffer;
}

// Lets a test decide what happens between two replaces of one file: the program's own import
// of MoveFileExW is pointed at a hook that counts the replaces of Path and, after the first that
// fails, closes the handle that made it fail.
class ReplacesOf {
public:
  ReplacesOf(const std::wstring& path, HANDLE releasedAfterFirstFailure)
      : redirect_("MoveFileExW", reinterpret_cast<void*>(&Hook)) {
    real_ = reinterpret_cast<MoveFileExWFn>(redirect_.Original());
    path_ = path;
    held_ = releasedAfterFirstFailure;
    count_ = 0;
  }
  ~ReplacesOf() {
    if (held_ != INVALID_HANDLE_VALUE) CloseHandle(held_);
    held_ = INVALID_HANDLE_VALUE;
  }
  ReplacesOf(const ReplacesOf&) = delete;
  ReplacesOf& operator=(const ReplacesOf&) = delete;

  bool Hooked() const { return redirect_.Active(); }
  int Count() const { return count_; }

private:
  using MoveFileExWFn = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
  static BOOL WINAPI Hook(LPCWSTR from, LPCWSTR to, DWORD flags) {
    const BOOL ok = real_(from, to, flags);
    if (to && path_ == to) {
      ++count_;
      if (!ok && held_ != INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        CloseHandle(held_);
        held_ = INVALID_HANDLE_VALUE;
        SetLastError(error);
      }
    }
    return ok;
  }

  ImportRedirect redirect_;
  static inline MoveFileExWFn real_ = nullptr;
  static inline std::wstring path_;
  static inline HANDLE held_ = INVALID_HANDLE_VALUE;
  static inline int count_ = 0;
};

TEST(FolderLevels, AreEveryPartEndingInABackslashAShareBeingOneLevel) {
  const struct {
    const wchar_t* path;
    std::vector<std::wstring> levels;
  } cases[] = {
      {L"C:\\a\\b\\", {L"C:\\", L"C:\\a\\", L"C:\\a\\b\\"}},
      {L"C:\\", {L"C:\\"}},
      {L"a\\b\\", {L"a\\", L"a\\b\\"}},
      {L"\\x\\", {L"\\", L"\\x\\"}},
      {L"\\\\server\\share\\", {L"\\\\server\\share\\"}},
      {L"\\\\server\\share\\a\\b\\",
       {L"\\\\server\\share\\", L"\\\\server\\share\\a\\", L"\\\\server\\share\\a\\b\\"}},
      {L"\\\\server\\", {}},
      {L"\\\\\\", {}},
      {L"\\\\?\\C:\\a\\", {}},
      {L"\\\\.\\C:\\a\\", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderLevels(c.path), c.levels) << c.path;
}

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
  EXPECT_FALSE(ForceFolders(L"\\\\?\\" + dir.Path() + L"\\q"));
  EXPECT_FALSE(FileExists(dir.Path() + L"\\q"));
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

TEST(CopyOneFile, TriesAReplaceThatFailedOnceMoreAtOnceWhenTheFileIsThere) {
  TempDir dir;
  const std::wstring source = dir.File(L"src.txt", "new");
  const std::wstring target = dir.File(L"held.txt", "old");
  {
    // Held by another program for a moment: free again right after the first replace failed.
    ReplacesOf replaces(target, CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(replaces.Hooked());
    EXPECT_TRUE(CopyOneFile(source, target));
    EXPECT_EQ(replaces.Count(), 2);
  }
  EXPECT_EQ(ReadFileBytes(target), "new");
  {
    // Held all along: two tries, then False, and the file as it was.
    WriteFileBytes(source, "newer");
    ExclusiveOpen lock(target);
    ReplacesOf replaces(target, INVALID_HANDLE_VALUE);
    TCopyFailure failure;
    EXPECT_FALSE(CopyOneFile(source, target, &failure));
    EXPECT_EQ(replaces.Count(), 2);
    EXPECT_EQ(failure.Path, target);
    EXPECT_EQ(failure.Error, static_cast<unsigned long>(ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(ReadFileBytes(target), "new");
  {
    // No file of that name (a folder stands there): no second try.
    const std::wstring folder = dir.Folder(L"folder.txt");
    ReplacesOf replaces(folder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CopyOneFile(source, folder));
    EXPECT_EQ(replaces.Count(), 1);
  }
  EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::wstring>{L"folder.txt", L"held.txt", L"src.txt"}));
}

// A full disk, as the platform gives it (a write that stores part of its buffer and succeeds,
// or one that finds no room): the old target stays as it was, and no partial copy is left.
TEST(CopyOneFile, OnAFullDiskTheOldTargetStaysAndNothingIsLeftBeside) {
  for (DWORD freeBytes : {0, 40000}) {
    SCOPED_TRACE(freeBytes);
    TempDir dir;
    const std::string bytes(100000, 'n');
    const std::wstring source = dir.File(L"src\\Vorlant.exe", bytes);
    const std::wstring folder = dir.Folder(L"install");
    const std::wstring target = dir.File(L"install\\Backup.exe", "the installed copier");
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    TCopyFailure failure;
    {
      SmallDisk disk(folder, freeBytes);
      ASSERT_TRUE(disk.Active());
      EXPECT_FALSE(CopyOneFile(source, target, &failure));
    }
    EXPECT_EQ(failure.Path, target);
    EXPECT_EQ(failure.Error, static_cast<unsigned long>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadFileBytes(target), "the installed copier");
    EXPECT_TRUE(Attributes(target) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(NamesIn(folder), std::vector<std::wstring>{L"Backup.exe"});
    EXPECT_EQ(FileMode, 2);
  }
}

TEST(CopyOneFile, TellsWhichFileFailedAndTheSystemsReason) {
  TempDir dir;
  const std::wstring source = dir.File(L"src.txt", "abc");
  const std::wstring missing = dir.Path() + L"\\missing.txt";
  const std::wstring folder = dir.Folder(L"folder");
  dir.File(L"file", "x");
  const std::wstring underAFile = dir.Path() + L"\\file\\x.txt";
  const std::wstring held = dir.File(L"held.txt", "kept");
  ExclusiveOpen lock(held);
  ASSERT_TRUE(lock.Open());
  const struct {
    std::wstring from, to, failedPath;
    unsigned long error;
  } cases[] = {
      {missing, dir.Path() + L"\\out.txt", missing, ERROR_FILE_NOT_FOUND},
      {folder, dir.Path() + L"\\out.txt", folder, ERROR_ACCESS_DENIED},
      {held, dir.Path() + L"\\out.txt", held, ERROR_SHARING_VIOLATION},
      {source, underAFile, underAFile, ERROR_PATH_NOT_FOUND},
      {source, held, held, ERROR_SHARING_VIOLATION},
      // The target that is the source itself: no system error.
      {source, dir.Path() + L"\\SRC.TXT", dir.Path() + L"\\SRC.TXT", 0},
  };
  for (const auto& c : cases) {
    TCopyFailure failure{L"untouched", 12345};
    EXPECT_FALSE(CopyOneFile(c.from, c.to, &failure)) << c.from << L" " << c.to;
    EXPECT_EQ(failure.Path, c.failedPath) << c.from << L" " << c.to;
    EXPECT_EQ(failure.Error, c.error) << c.from << L" " << c.to;
  }
  TCopyFailure failure{L"untouched", 12345};
  EXPECT_TRUE(CopyOneFile(source, dir.Path() + L"\\copy.txt", &failure));
  EXPECT_EQ(failure.Path, L"untouched");
}

TEST(SameFileAndFolder, ComparesResolvedLongPathsWithoutCaseAndTheFileSystemsIdentity) {
  TempDir dir;
  const std::wstring files = dir.Folder(L"Distribution Folder\\Files");
  const std::wstring copier = dir.File(L"Distribution Folder\\Files\\Vorlant.exe", "x");
  const std::wstring shortFiles = ShortName(files);
  const std::wstring z = ThroughDriveZ(files);

  EXPECT_TRUE(IsSameFile(files, files + L"\\"));
  EXPECT_TRUE(IsSameFile(files, dir.Path() + L"\\DISTRIBUTION folder\\.\\files"));
  EXPECT_TRUE(IsSameFile(copier, files + L"\\sub\\..\\vorlant.EXE"));
  EXPECT_TRUE(IsSameFile(files + L"\\new\\x", files + L"\\NEW\\x"));  // neither exists yet
  EXPECT_FALSE(IsSameFile(files, files + L"2"));
  EXPECT_FALSE(IsSameFile(copier, files));
  if (!shortFiles.empty()) {
    EXPECT_TRUE(IsSameFile(files, shortFiles));
    EXPECT_EQ(LongFullPathName(shortFiles + L"\\new\\deeper"), files + L"\\new\\deeper");
  }
  if (!z.empty()) {
    EXPECT_TRUE(IsSameFile(files, z));
  }

  struct Case {
    std::wstring path;
    bool in;
  };
  std::vector<Case> cases = {
      {files, true},
      {files + L"\\", true},
      {files + L"\\sub", true},
      {files + L"\\sub\\deeper\\", true},
      {dir.Path() + L"\\distribution folder\\FILES\\sub", true},
      {files + L"\\sub\\..\\..\\Files\\x", true},
      {files + L"2", false},
      {files + L"\\..", false},
      {dir.Path() + L"\\Distribution Folder", false},
      {dir.Path() + L"\\Other\\Files", false},
  };
  if (!shortFiles.empty()) cases.push_back({shortFiles + L"\\sub", true});
  if (!z.empty()) cases.push_back({z + L"\\sub\\deeper", true});
  for (const Case& c : cases) EXPECT_EQ(IsInFolder(c.path, files), c.in) << c.path;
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
  TCopyFailure failure;
  EXPECT_FALSE(CopyFolderTree(source, source, &failure));
  // The first file that failed is named.
  EXPECT_EQ(failure.Path, files[0]);
  EXPECT_EQ(failure.Error, 0u);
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
  TCopyFailure failure;
  EXPECT_FALSE(CopyFolderTree(source, dest, &failure));
  EXPECT_EQ(failure.Path, middle);
  EXPECT_EQ(failure.Error, static_cast<unsigned long>(ERROR_SHARING_VIOLATION));
  for (const std::wstring& f : files) {
    if (f == middle)
      EXPECT_FALSE(FileExists(dest + L"\\" + Relative(f))) << f;
    else
      EXPECT_EQ(ReadFileBytes(dest + L"\\" + Relative(f)), ReadFileBytes(f)) << f;
  }
}

// A folder of the tree that cannot be listed (no right to read it): its files are not copied,
// and the copy says so, naming the folder, while the rest is copied.
TEST_F(CopyFolderTreeTest, AFolderThatCannotBeListedFailsTheCopyAndTheRestIsCopied) {
  const std::wstring locked = source + L"\\sub";
  TCopyFailure failure;
  {
    RefusedListing refused(locked, ERROR_ACCESS_DENIED);
    ASSERT_TRUE(refused.Active());
    EXPECT_FALSE(CopyFolderTree(source, dest, &failure));
  }
  EXPECT_EQ(failure.Path, locked);
  EXPECT_EQ(failure.Error, static_cast<unsigned long>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadFileBytes(dest + L"\\Vorlant.exe"), "copier");
  EXPECT_FALSE(FileExists(dest + L"\\sub"));
}
}  // namespace
