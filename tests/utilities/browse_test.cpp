// The real shell folder dialog under Xvfb, driven from a second thread of the test.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <atomic>
#include <thread>

#include "folderdialog.h"
#include "mysys.h"
#include "shellfolder_values.h"
#include "tempdir.h"

namespace {
HWND MakeWindow(const wchar_t* title, bool visible) {
  return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 10, 10, 200, 100,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

bool OkEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE; }

// Lists every folder from Folder up to its drive once. Wine's folder dialog finds its start
// folder level by level by the whole item id of each folder, last-access time included; a
// folder read for the first time since it changed (this test has just made two) gets a new
// access time while the dialog walks the path, and the walk then misses it. Listed once, the
// times stay put, as for folders the user has looked at.
void ListEveryLevel(std::wstring folder) {
  while (folder.size() > 3) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      while (FindNextFileW(find, &found)) {
      }
      FindClose(find);
    }
    folder.resize(folder.rfind(L'\\'));
  }
}

// What the driving thread saw while the dialog was open.
struct Seen {
  bool dialog = false;
  bool ownerEnabled = true;
  bool otherEnabled = true;
  std::wstring selected;
  bool okEnabled = false;
};

class BrowseForFolderTest : public ::testing::Test {
protected:
  // The dialog's tree starts at the desktop, which the shell-folder tests move meanwhile.
  ShellFolderLock lock;
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));  // the newer dialog style needs it
    owner = MakeWindow(L"owner", true);
    other = MakeWindow(L"other", true);
    disabledBefore = MakeWindow(L"disabled", true);
    EnableWindow(disabledBefore, FALSE);
    hidden = MakeWindow(L"hidden", false);
    start = temp.Folder(L"Начальная папка");
    ListEveryLevel(start);
  }
  void TearDown() override {
    for (HWND w : {owner, other, disabledBefore, hidden}) DestroyWindow(w);
    OleUninitialize();
  }

  // Opens the dialog with Folder; a thread finds it, looks at the program's windows and, when
  // one is expected, waits for the tree to show that folder selected with OK enabled, then
  // presses Button. A dialog that never gets there is cancelled and the test fails on it.
  bool Browse(std::wstring& folder, int button, Seen& seen, const std::wstring& expectSelected = {}) {
    std::thread driver([&] {
      HWND dialog = nullptr;
      for (int i = 0; i < 1200 && !dialog; ++i) {
        Sleep(50);
        dialog = FindFolderDialog(owner);
      }
      if (!dialog) return;
      seen.dialog = true;
      seen.ownerEnabled = IsWindowEnabled(owner);
      seen.otherEnabled = IsWindowEnabled(other);
      bool ready = expectSelected.empty();
      for (int i = 0; i < 400 && !ready; ++i) {
        seen.selected = SelectedFolderName(dialog);
        seen.okEnabled = OkEnabled(dialog);
        ready = seen.selected == expectSelected && seen.okEnabled;
        if (!ready) Sleep(50);
      }
      PostMessageW(dialog, WM_COMMAND, ready ? button : IDCANCEL, 0);
    });
    bool chosen = BrowseForFolder(owner, folder);
    driver.join();
    return chosen;
  }

  void ExpectWindowsAsBefore() {
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_FALSE(IsWindowEnabled(disabledBefore));
    EXPECT_TRUE(IsWindowEnabled(hidden));
  }

  TempDir temp;
  HWND owner{}, other{}, disabledBefore{}, hidden{};
  std::wstring start;
};

TEST_F(BrowseForFolderTest, CancelLeavesFolderAndDisablesEveryWindowMeanwhile) {
  std::wstring folder = start;
  Seen seen;
  EXPECT_FALSE(Browse(folder, IDCANCEL, seen, L"Начальная папка"));
  ASSERT_TRUE(seen.dialog);
  EXPECT_FALSE(seen.ownerEnabled);
  EXPECT_FALSE(seen.otherEnabled);
  EXPECT_EQ(seen.selected, L"Начальная папка");
  EXPECT_EQ(folder, start);
  ExpectWindowsAsBefore();
}

TEST_F(BrowseForFolderTest, OkGivesTheSelectedFolderPath) {
  std::wstring folder = start;
  Seen seen;
  EXPECT_TRUE(Browse(folder, IDOK, seen, L"Начальная папка"));
  ASSERT_TRUE(seen.dialog);
  EXPECT_EQ(seen.selected, L"Начальная папка");
  EXPECT_TRUE(seen.okEnabled);
  EXPECT_EQ(RemoveTrailingBackslashes(folder), start);
  ExpectWindowsAsBefore();
}

TEST_F(BrowseForFolderTest, CancelWithoutStartFolderKeepsTheEmptyText) {
  std::wstring folder;
  Seen seen;
  EXPECT_FALSE(Browse(folder, IDCANCEL, seen));
  ASSERT_TRUE(seen.dialog);
  EXPECT_FALSE(seen.ownerEnabled);
  EXPECT_TRUE(folder.empty());
  ExpectWindowsAsBefore();
}
}  // namespace
