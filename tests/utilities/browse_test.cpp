// The real shell folder dialog under Xvfb, driven from a second thread of the test.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <atomic>
#include <thread>

#include "mysys.h"
#include "shellfolder_values.h"
#include "tempdir.h"

namespace {
HWND MakeWindow(const wchar_t* title, bool visible) {
  return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 10, 10, 200, 100,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

struct FindDialog {
  HWND owner;
  HWND found = nullptr;
};

BOOL CALLBACK MatchDialog(HWND wnd, LPARAM data) {
  auto* find = reinterpret_cast<FindDialog*>(data);
  wchar_t cls[32] = L"";
  GetClassNameW(wnd, cls, 32);
  if (std::wstring(cls) == L"#32770" && GetWindow(wnd, GW_OWNER) == find->owner && IsWindowVisible(wnd)) {
    find->found = wnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK MatchTree(HWND wnd, LPARAM data) {
  wchar_t cls[32] = L"";
  GetClassNameW(wnd, cls, 32);
  if (std::wstring(cls) != WC_TREEVIEWW) return TRUE;
  *reinterpret_cast<HWND*>(data) = wnd;
  return FALSE;
}

// The text of the tree's selected item: the display name of the selected folder.
std::wstring SelectedFolderName(HWND dialog) {
  HWND tree = nullptr;
  EnumChildWindows(dialog, MatchTree, reinterpret_cast<LPARAM>(&tree));
  if (!tree) return {};
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return {};
  wchar_t text[MAX_PATH] = L"";
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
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
  std::wstring startFolderSetDuringDialog;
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
      FindDialog find{owner};
      for (int i = 0; i < 1200 && !find.found; ++i) {
        Sleep(50);
        EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&find));
      }
      if (!find.found) return;
      seen.dialog = true;
      seen.ownerEnabled = IsWindowEnabled(owner);
      seen.otherEnabled = IsWindowEnabled(other);
      seen.startFolderSetDuringDialog = BrowseStartFolder;
      bool ready = expectSelected.empty();
      for (int i = 0; i < 400 && !ready; ++i) {
        seen.selected = SelectedFolderName(find.found);
        seen.okEnabled = OkEnabled(find.found);
        ready = seen.selected == expectSelected && seen.okEnabled;
        if (!ready) Sleep(50);
      }
      PostMessageW(find.found, WM_COMMAND, ready ? button : IDCANCEL, 0);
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
    EXPECT_TRUE(BrowseStartFolder.empty());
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
  EXPECT_EQ(seen.startFolderSetDuringDialog, start);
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
