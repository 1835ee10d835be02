#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "fulldisk.h"
#include "mylnk.h"
#include "mysys.h"
#include "shelllink.h"
#include "shellfolder_values.h"
#include "syserror.h"
#include "tempdir.h"

namespace {
// The shortcut routines run inside the caller's COM apartment, as in the windowed programs.
class Shortcuts : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }

  static TShortcutInfo Info(const std::wstring& linkFile) {
    TShortcutInfo info{};
    linkFile.copy(info.LinkFile, 512);
    GetShortcutInfo(info);
    return info;
  }
  static std::wstring TargetOf(const std::wstring& linkFile) {
    std::wstring target, args;
    ReadShortcut(linkFile, target, args);
    return target;
  }

  ShellFolderLock lock;
  TempDir tmp;
};

struct LinkCase {
  const char* what;
  std::wstring target;
  std::wstring params;
  std::wstring workingDir;
  bool fullPath = true;  // the shell makes a path without one full, as it finds it
  bool cyrillic = false;
};

TEST_F(Shortcuts, RoundTripKeepsTargetArgumentsAndTheTargetsFolder) {
  const std::wstring tools = tmp.Folder(L"Tools");
  const LinkCase cases[] = {
      {"target with a folder", tools + L"\\up.exe", L"/s \"C:\\a b\"", tools + L"\\"},
      {"no arguments", tools + L"\\up.exe", L"", tools + L"\\"},
      {"Cyrillic, not there yet", L"C:\\Программы\\Отправка.exe", L"-п", L"C:\\Программы\\", true, true},
      {"drive and name only", L"C:up.exe", L"x", L"C:", false},
      {"no folder part", L"up.exe", L"-v", L"", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::wstring link = tmp.Path() + L"\\link" + std::to_wstring(++n) + L".lnk";
    CreateShortcut(link, c.params, c.target);
    ASSERT_TRUE(FileExists(link)) << c.what;
    std::wstring target = L"x", args = L"x";
    ReadShortcut(link, target, args);
    // Wine keeps a link's target in the ANSI code page: Cyrillic survives on a Russian system only.
    if (c.cyrillic && GetACP() != 1251)
      EXPECT_EQ(target.size(), c.target.size()) << c.what;
    else if (c.fullPath)
      EXPECT_EQ(target, c.target) << c.what;
    else
      EXPECT_EQ(ExtractFileName(target), L"up.exe") << c.what;
    EXPECT_EQ(args, c.params) << c.what;
    TShortcutInfo info = Info(link);
    EXPECT_EQ(std::wstring(info.WorkingDir), c.workingDir) << c.what;
    EXPECT_EQ(std::wstring(info.Description), L"") << c.what;
  }
}

TEST_F(Shortcuts, ReplacesAnExistingFileAndLeavesNoneWhereItCannotSave) {
  std::wstring link = tmp.File(L"old.lnk", "not a shortcut at all");
  EXPECT_TRUE(CreateShortcut(link, L"", L"C:\\New\\new.exe"));
  EXPECT_EQ(TargetOf(link), L"C:\\New\\new.exe");
  SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(CreateShortcut(link, L"", L"C:\\Newer\\newer.exe"));
  EXPECT_EQ(TargetOf(link), L"C:\\Newer\\newer.exe");
  EXPECT_EQ(NamesIn(tmp.Path()), std::vector<std::wstring>{L"old.lnk"});

  std::wstring nowhere = tmp.Path() + L"\\missing folder\\a.lnk";
  TShortcutFailure failure;
  EXPECT_FALSE(CreateShortcut(nowhere, L"", L"C:\\x.exe", &failure));
  EXPECT_FALSE(FileExists(nowhere));
  EXPECT_EQ(failure.Path, nowhere);
  EXPECT_EQ(failure.Error, static_cast<unsigned long>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(ShortcutFailureMessage(failure),
            L"Не удалось записать ярлык - " + nowhere + L"\n" + SystemErrorText(ERROR_PATH_NOT_FOUND));
}

// On a full disk Wine's save of a shortcut stores what fits and reports success: only reading
// the file back tells. The old shortcut stays byte for byte, and nothing is left beside it.
TEST_F(Shortcuts, OnAFullDiskTheOldShortcutStaysAsItWas) {
  FullDisk disk(FULL_DISK_DIR);
  REQUIRE_FULL_DISK(disk);
  const std::wstring link = disk.Path() + L"\\Архив.lnk";
  ASSERT_TRUE(CreateShortcut(link, L"-old", L"C:\\Tools\\old.exe"));
  const std::string before = ReadFileBytes(link);
  const struct {
    const char* name;
    uint64_t freeBytes;
    std::wstring params;
    unsigned long error;
  } cases[] = {
      {"a page of room for 3,000 characters of parameters", 4096, std::wstring(3000, L'p'), 0},
      {"no room", 0, L"-new", ERROR_DISK_FULL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    disk.Fill(c.freeBytes);
    TShortcutFailure failure;
    EXPECT_FALSE(CreateShortcut(link, c.params, L"C:\\Tools\\new.exe", &failure));
    EXPECT_EQ(failure.Path, link);
    EXPECT_EQ(failure.Error, c.error);
    EXPECT_TRUE(ReadFileBytes(link) == before);
    EXPECT_EQ(NamesIn(disk.Path()), (std::vector<std::wstring>{L"filler", L"Архив.lnk"}));
  }
  EXPECT_EQ(ShortcutFailureMessage({link, 0}), L"Не удалось записать ярлык - " + link + L"\nЯрлык записан не полностью");
}

TEST_F(Shortcuts, ReadShortcutGivesTwoEmptyTextsForWhatIsNoShortcut) {
  std::wstring tooLong = tmp.Path() + L"\\" + std::wstring(513 - tmp.Path().size() - 1, L'a');
  ASSERT_EQ(tooLong.size(), 513u);
  const std::wstring cases[] = {
      L"",
      tmp.File(L"text.lnk", "plain text, not a shell link"),
      tmp.File(L"empty.lnk"),
      tmp.Folder(L"folder.lnk"),
      tmp.Path() + L"\\missing.lnk",
      tooLong,
  };
  for (const auto& path : cases) {
    std::wstring target = L"x", args = L"x";
    ReadShortcut(path, target, args);
    EXPECT_EQ(target, L"") << path.substr(0, 80);
    EXPECT_EQ(args, L"") << path.substr(0, 80);
  }
}

// A shortcut file named like a device (written past the name parsing, as "\\?\" paths allow):
// its plain path reaches the device, whose read does not return for a serial one.
TEST_F(Shortcuts, ReadShortcutNeverReadsADeviceForAFileOfItsName) {
  const std::wstring sample = tmp.Path() + L"\\sample.lnk";
  CreateShortcut(sample, L"-a", L"C:\\x.exe");
  const std::string bytes = ReadFileBytes(sample);
  ASSERT_FALSE(bytes.empty());
  for (const wchar_t* name : {L"COM1.lnk", L"AUX.lnk", L"NUL.lnk"}) {
    const std::wstring raw = L"\\\\?\\" + tmp.Path() + L"\\" + name;
    HANDLE h = CreateFileW(raw.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    std::wstring target = L"x", args = L"x";
    ReadShortcut(tmp.Path() + L"\\" + name, target, args);
    EXPECT_EQ(target, L"") << name;
    EXPECT_EQ(args, L"") << name;
    EXPECT_TRUE(DeleteFileW(raw.c_str())) << name;
  }
}

// Cut, long arguments would be written back cut by the next change of the entry.
TEST_F(Shortcuts, LongArgumentsArriveWhole) {
  std::wstring link = tmp.Path() + L"\\long.lnk";
  std::wstring params(3000, L'п');
  CreateShortcut(link, params, L"C:\\Tools\\up.exe");
  std::wstring target, args;
  ReadShortcut(link, target, args);
  EXPECT_EQ(target, L"C:\\Tools\\up.exe");
  EXPECT_EQ(args, params);
}

TEST_F(Shortcuts, WithoutComTheLinkObjectRaisesButEmptyPathsNeedNone) {
  std::wstring link = tmp.Path() + L"\\a.lnk";
  CreateShortcut(link, L"", L"C:\\Tools\\up.exe");
  bool createRaised = false, infoRaised = false, emptyRaised = false;
  // A thread of its own has no COM apartment.
  std::thread([&] {
    try {
      CreateShortcut(link, L"", L"C:\\x.exe");
    } catch (const EOleSysError& e) {
      createRaised = !e.Message().empty();
    }
    try {
      Info(link);
    } catch (const EOleSysError&) {
      infoRaised = true;
    }
    try {
      std::wstring target, args;
      ReadShortcut(L"", target, args);
    } catch (...) {
      emptyRaised = true;
    }
  }).join();
  EXPECT_TRUE(createRaised);
  EXPECT_TRUE(infoRaised);
  EXPECT_FALSE(emptyRaised);
  EXPECT_EQ(TargetOf(link), L"C:\\Tools\\up.exe");  // the failed call changed nothing
}

// Both desktops point at folders of the test.
class DesktopShortcut : public Shortcuts {
protected:
  void SetUp() override {
    Shortcuts::SetUp();
    ShellFolderValues::PointDesktopsAt(user, common);
  }
  ShellFolderValues guard;  // the lock is held already: it is recursive within a thread
  const std::wstring user = tmp.Folder(L"user desktop");
  const std::wstring common = tmp.Folder(L"common desktop");
  const std::wstring name = L"Vorlant.lnk";
};

TEST_F(DesktopShortcut, GoesToTheCommonDesktopOnlyWhenTheUsersHasNone) {
  const std::wstring target = L"C:\\Apps\\Vorlant.exe";
  CreateDesktopShortcut(name, L"", target);
  EXPECT_EQ(TargetOf(common + L"\\" + name), target);
  EXPECT_FALSE(FileExists(user + L"\\" + name));

  // Already on the common desktop: written there again with the new target.
  CreateDesktopShortcut(name, L"", L"C:\\Other\\Vorlant.exe");
  EXPECT_EQ(TargetOf(common + L"\\" + name), L"C:\\Other\\Vorlant.exe");
  EXPECT_FALSE(FileExists(user + L"\\" + name));
}

TEST_F(DesktopShortcut, WritesNothingWhenTheUsersDesktopHoldsTheName) {
  std::wstring own = tmp.File(L"user desktop\\" + name, "the user's own file");
  CreateDesktopShortcut(name, L"", L"C:\\Apps\\Vorlant.exe");
  EXPECT_EQ(ReadFileBytes(own), "the user's own file");
  EXPECT_FALSE(FileExists(common + L"\\" + name));
}

TEST_F(DesktopShortcut, FallsBackToTheUsersDesktopWhenTheCommonCannotBeWritten) {
  ShellFolderValues::PointDesktopsAt(user, tmp.Path() + L"\\no such folder");
  CreateDesktopShortcut(name, L"", L"C:\\Apps\\Vorlant.exe");
  EXPECT_EQ(TargetOf(user + L"\\" + name), L"C:\\Apps\\Vorlant.exe");

  ShellFolderValues::Delete(kCommonDesktop);  // no common desktop at all: the user's
  ShellFolderValues::Delete(kCommonDesktopSource);
  ForceDeleteFile(user + L"\\" + name);
  CreateDesktopShortcut(name, L"", L"C:\\Apps\\Vorlant.exe");
  EXPECT_EQ(TargetOf(user + L"\\" + name), L"C:\\Apps\\Vorlant.exe");
}
}  // namespace
