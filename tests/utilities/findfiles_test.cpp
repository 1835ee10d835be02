#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "exceptions.h"
#include "imports.h"
#include "mysys.h"
#include "stringlist.h"
#include "tempdir.h"

namespace {
std::wstring CurrentFolder() {
  wchar_t buf[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, buf);
  return buf;
}

// Names directly in Folder in the file system's own order: the order FindFiles must keep.
std::vector<std::wstring> FileSystemOrder(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring n = fd.cFileName;
    if (n != L"." && n != L"..") names.push_back(n);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return names;
}

// What a depth-first walk in file-system order gives for "*.*".
void ExpectedWalk(const std::wstring& folder, std::vector<std::wstring>& out) {
  for (const std::wstring& n : FileSystemOrder(folder)) {
    std::wstring p = folder + L"\\" + n;
    if (GetFileAttributesW(p.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
      ExpectedWalk(p, out);
    else
      out.push_back(p);
  }
}

class FindFilesTest : public testing::Test {
protected:
  void SetUp() override {
    dir.File(L"a.lnk");
    dir.File(L"old\\b.lnk");
    dir.File(L"old\\deeper\\e.txt");
    dir.File(L"c.txt");
    dir.File(L"noext");
    dir.File(L"x.lnk2");
    dir.File(L"Y.LNK");
    dir.File(L"отчёт.doc");
    SetFileAttributesW(dir.File(L"d.lnk").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(dir.File(L"s.sys").c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    dir.Folder(L"empty.lnk");  // a folder whose name matches the mask is never listed
  }
  TempDir dir;
};

TEST_F(FindFilesTest, RecursiveWalkIsDepthFirstInFileSystemOrder) {
  TStringList list;
  FindFiles(L"*.*", dir.Path(), true, list);
  std::vector<std::wstring> expected;
  ExpectedWalk(dir.Path(), expected);
  EXPECT_EQ(list.Strings(), expected);
  EXPECT_EQ(list.Count(), 10);  // hidden, system and dot-less files included; folders never
}

TEST_F(FindFilesTest, MaskMatchesWholeNameWithoutDescending) {
  TStringList list;
  FindFiles(L"*.lnk", dir.Path() + L"\\", false, list);
  std::vector<std::wstring> expected;
  for (const std::wstring& n : FileSystemOrder(dir.Path()))
    if (n == L"a.lnk" || n == L"d.lnk" || n == L"Y.LNK") expected.push_back(dir.Path() + L"\\" + n);
  EXPECT_EQ(list.Strings(), expected);
}

TEST_F(FindFilesTest, AppendsAfterWhatTheListHeld) {
  TStringList list;
  list.Add(L"keep me");
  FindFiles(L"c.txt", dir.Path(), false, list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], L"keep me");
  EXPECT_EQ(list[1], dir.Path() + L"\\c.txt");
  FindFiles(L"ОТЧЁТ.doc", dir.Path(), false, list);  // Cyrillic compares exactly
  EXPECT_EQ(list.Count(), 2);
  FindFiles(L"отчёт.DOC", dir.Path(), false, list);
  EXPECT_EQ(list.Count(), 3);
}

TEST_F(FindFilesTest, LeavesTheSearchedFolderCurrent) {
  TStringList list;
  FindFiles(L"*.*", dir.Path(), true, list);
  EXPECT_EQ(EnsureTrailingBackslash(CurrentFolder()), dir.Path() + L"\\");
}

// A relative folder gives the same full paths as its absolute one, also after a sub-folder,
// and the searched folder is current afterwards. The decoy old\top makes a re-entry of "top"
// from inside old succeed at the wrong place.
TEST_F(FindFilesTest, RelativeFolderListsFullPathsAndReturnsToTheSearchedFolder) {
  const std::wstring top = dir.Folder(L"top");
  dir.File(L"top\\a.txt", "a");
  dir.File(L"top\\old\\top\\z.txt", "decoy");
  dir.File(L"top\\second\\c.txt", "c");
  dir.File(L"top\\z.txt", "z");
  dir.Folder(L"other");
  std::vector<std::wstring> expected;
  ExpectedWalk(top, expected);
  const struct {
    const wchar_t *current, *folder;
  } cases[] = {
      {L"", L"top"},  {L"", L"top\\"},         {L"", L".\\top\\."}, {L"other", L"..\\top"},
      {L"top", L"."}, {L"top\\old", L".."}, {L"", L"top\\\\"},
  };
  for (const auto& c : cases) {
    SetCurrentDirectoryW((dir.Path() + L"\\" + c.current).c_str());
    TStringList list;
    try {
      FindFiles(L"*.*", c.folder, true, list);
    } catch (const EInOutError& e) {
      ADD_FAILURE() << testing::PrintToString(std::wstring(c.folder)) << ": " << testing::PrintToString(e.Message());
    }
    EXPECT_EQ(list.Strings(), expected) << testing::PrintToString(std::wstring(c.folder));
    EXPECT_EQ(EnsureTrailingBackslash(CurrentFolder()), top + L"\\") << testing::PrintToString(std::wstring(c.folder));
  }
}

TEST_F(FindFilesTest, EmptyOrMissingFolderChangesNothing) {
  std::wstring old = dir.Folder(L"old");
  SetCurrentDirectoryW(old.c_str());
  TStringList list;
  FindFiles(L"*.*", L"", true, list);
  FindFiles(L"*.*", dir.Path() + L"\\missing", true, list);
  FindFiles(L"*.*", dir.Path() + L"\\c.txt", true, list);  // a file, not a folder
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(CurrentFolder(), old);
}

// The system refuses to list one folder (no right to read it): the search names it and why,
// and still lists the rest.
TEST_F(FindFilesTest, AFolderThatCannotBeListedIsNamedAndTheRestIsListed) {
  TStringList list;
  TListFailure failure;
  {
    RefusedListing refused(dir.Path() + L"\\old", ERROR_ACCESS_DENIED);
    ASSERT_TRUE(refused.Active());
    EXPECT_FALSE(FindFiles(L"*.*", dir.Path(), true, list, &failure));
    EXPECT_EQ(failure.Folder, dir.Path() + L"\\old");
    EXPECT_EQ(failure.Error, static_cast<unsigned long>(ERROR_ACCESS_DENIED));
    EXPECT_GE(list.IndexOf(dir.Path() + L"\\c.txt"), 0);
    for (const std::wstring& f : list.Strings()) EXPECT_EQ(f.find(L"\\old\\"), std::wstring::npos);
    // Not descending, the search never meets it.
    list.Clear();
    EXPECT_TRUE(FindFiles(L"*.lnk", dir.Path(), false, list, &failure));
  }
  // A missing folder cannot be listed either; an empty one can.
  EXPECT_FALSE(FindFiles(L"*.*", dir.Path() + L"\\missing", true, list, &failure));
  EXPECT_EQ(failure.Folder, dir.Path() + L"\\missing");
  EXPECT_TRUE(FindFiles(L"*.*", dir.Folder(L"nothing here"), true, list, &failure));
}

TEST_F(FindFilesTest, MalformedMaskRaisesAtTheFirstFile) {
  TStringList list;
  EXPECT_THROW(FindFiles(L"[abc", dir.Path(), false, list), EMaskException);
  TempDir empty;
  EXPECT_NO_THROW(FindFiles(L"[abc", empty.Path(), false, list));
}

TEST(ForceDeleteFile, DeletesReadOnlyAndLeavesFoldersAndMissingFiles) {
  TempDir dir;
  std::wstring ro = dir.File(L"ro.txt", "x");
  SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  ForceDeleteFile(ro);
  EXPECT_FALSE(FileExists(ro));

  std::wstring folder = dir.Folder(L"sub");
  ForceDeleteFile(folder);
  EXPECT_TRUE(FileExists(folder));
  ForceDeleteFile(dir.Path() + L"\\missing.txt");  // nothing to do, nothing raised
}
}  // namespace
