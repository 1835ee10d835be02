// Writing a file whole: the new content beside the old file, put in its place only when it is
// complete; on any failure the old file as it was and nothing left beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "exceptions.h"
#include "files.h"
#include "fulldisk.h"
#include "stringlist.h"
#include "syserror.h"
#include "tempdir.h"

namespace {
TEST(WriteFileWhole, WritesANewFileAndReplacesAnOldOneLeavingNothingBeside) {
  TempDir dir;
  const std::wstring path = dir.Path() + L"\\Vorlant.MyIni";
  EXPECT_EQ(WriteFileWhole(path, "first"), 0u);
  EXPECT_EQ(ReadFileBytes(path), "first");
  EXPECT_EQ(WriteFileWhole(path, std::string(5000, 'x')), 0u);
  EXPECT_EQ(ReadFileBytes(path), std::string(5000, 'x'));
  EXPECT_EQ(WriteFileWhole(path, ""), 0u);
  EXPECT_EQ(ReadFileBytes(path), "");
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::wstring>{L"Vorlant.MyIni"});
}

TEST(WriteFileWhole, AFailureKeepsTheOldFileAndTellsTheSystemsReason) {
  TempDir dir;
  const std::wstring old = dir.File(L"old.txt", "old contents");
  const std::wstring readOnly = dir.File(L"read-only.txt", "kept");
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::wstring folder = dir.Folder(L"folder.txt");
  HANDLE held = CreateFileW(old.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const struct {
    std::wstring path;
    unsigned long error;
    std::string left;  // what the path holds afterwards ("" for none)
  } cases[] = {
      {old, ERROR_SHARING_VIOLATION, "old contents"},  // another program holds it open
      {readOnly, ERROR_ACCESS_DENIED, "kept"},         // refused, as the platform refuses to write it
      {folder, ERROR_ACCESS_DENIED, ""},
      {dir.Path() + L"\\missing\\x.txt", ERROR_PATH_NOT_FOUND, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteFileWhole(c.path, "new"), c.error) << c.path;
  CloseHandle(held);
  for (const auto& c : cases) EXPECT_EQ(ReadFileBytes(c.path), c.left) << c.path;
  EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::wstring>{L"folder.txt", L"old.txt", L"read-only.txt"}));
  EXPECT_TRUE(GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY);
}

// Wine on a full disk: a write that finds part of its room stores that part and reports
// success (the last error still that of the open), one that finds none fails with 112. A file
// rewritten in place was cut or emptied then, and the string list said "File already exists".
TEST(WriteFileWhole, OnAFullDiskTheOldFileStaysAsItWas) {
  FullDisk disk(FULL_DISK_DIR);
  REQUIRE_FULL_DISK(disk);
  std::string rows;
  TStringList list;
  for (int i = 0; i < 340; ++i) {
    list.Add(L"/upload/very-long-folder-name-" + std::to_wstring(i));
    rows += "/upload/very-long-folder-name-" + std::to_string(i) + "\r\n";
  }
  const std::wstring myIni = disk.File(L"Vorlant.MyIni", std::string(1025, 'm'));
  const std::wstring pathFile = disk.File(L"Vorlant.path", "/upload\r\n");
  const std::vector<std::wstring> before = NamesIn(disk.Path());
  const struct {
    const char* name;
    uint64_t freeBytes;
  } cases[] = {{"no room at all", 0}, {"one page of room, a write stores part", 4096}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    disk.Fill(c.freeBytes);
    EXPECT_EQ(WriteFileWhole(myIni, std::string(10000, 'n')), static_cast<unsigned long>(ERROR_DISK_FULL));
    EXPECT_TRUE(ReadFileBytes(myIni) == std::string(1025, 'm')) << ReadFileBytes(myIni).size() << " bytes";
    try {
      list.SaveToFile(pathFile);
      ADD_FAILURE() << "saved on a full disk";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), L"Cannot create file \"" + pathFile + L"\". " + SystemErrorText(ERROR_DISK_FULL));
    }
    EXPECT_TRUE(ReadFileBytes(pathFile) == "/upload\r\n") << ReadFileBytes(pathFile).size() << " bytes";
    std::vector<std::wstring> now = NamesIn(disk.Path());
    now.erase(std::remove(now.begin(), now.end(), L"filler"), now.end());
    EXPECT_EQ(now, before);
  }
  // Room again: the same save goes through.
  DeleteFileW((disk.Path() + L"\\filler").c_str());
  list.SaveToFile(pathFile);
  EXPECT_TRUE(ReadFileBytes(pathFile) == rows) << ReadFileBytes(pathFile).size() << " bytes";
}
}  // namespace
