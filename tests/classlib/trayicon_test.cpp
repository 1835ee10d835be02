#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <vector>

#include "exceptions.h"
#include "program.h"
#include "scripted_dialogs.h"
#include "taskwindows.h"
#include "trayicon.h"

namespace {
// Lets the thread's messages (and timers) run for Ms milliseconds.
void PumpFor(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    DWORD now = GetTickCount();
    if (static_cast<int>(end - now) <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
  }
}

HWND MakeWindow(const wchar_t* title, bool visible) {
  return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 10, 10, 200, 100,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST(TrayIcon, SingleClickOfAnyButtonFiresAfterTheDoubleClickTimeADoubleClickNever) {
  struct Case {
    const char* name;
    std::vector<UINT> mouse;  // what the shell posts for the icon, in order
    std::vector<TMouseButton> clicks;
  } cases[] = {
      {"left", {WM_LBUTTONDOWN, WM_LBUTTONUP}, {TMouseButton::mbLeft}},
      {"right", {WM_RBUTTONDOWN, WM_RBUTTONUP}, {TMouseButton::mbRight}},
      {"middle", {WM_MBUTTONDOWN, WM_MBUTTONUP}, {TMouseButton::mbMiddle}},
      {"double", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, {}},
      {"right double", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}, {}},
      {"double then single",
       {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP},
       {TMouseButton::mbLeft}},
      {"move only", {WM_MOUSEMOVE}, {}},
  };
  const UINT doubleClick = GetDoubleClickTime();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTrayIcon tray;
    std::vector<TMouseButton> clicks;
    tray.OnClick = [&](TMouseButton b) { clicks.push_back(b); };
    for (UINT m : c.mouse) PostMessageW(tray.Handle(), TTrayIcon::CallbackMessage, 1, m);
    PumpFor(doubleClick / 3);
    EXPECT_TRUE(clicks.empty()) << "a click must wait for the double-click time";
    PumpFor(doubleClick * 2);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(TrayIcon, AnErrorInTheClickEventGoesToTheDefaultErrorBoxAndTheIconGoesOn) {
  ScriptedDialogs dialogs;
  TTrayIcon tray;
  int clicks = 0;
  tray.OnClick = [&](TMouseButton) {
    if (++clicks == 1) throw EInOutError(L"Ошибка записи");
    throw std::runtime_error("plain");
  };
  for (int i = 0; i < 2; ++i) {
    PostMessageW(tray.Handle(), TTrayIcon::CallbackMessage, 1, WM_LBUTTONUP);
    PumpFor(GetDoubleClickTime() * 2);
  }
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Error);
  EXPECT_EQ(dialogs.asked[0].text, L"Ошибка записи");
  EXPECT_EQ(dialogs.asked[0].caption, ApplicationTitle());
  EXPECT_EQ(dialogs.asked[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(dialogs.asked[1].kind, DialogRequest::Error);
  EXPECT_EQ(dialogs.asked[1].text, L"plain");
}

TEST(TrayIcon, UnsetClickEventDoesNothing) {
  TTrayIcon tray;
  PostMessageW(tray.Handle(), TTrayIcon::CallbackMessage, 1, WM_LBUTTONUP);
  PumpFor(GetDoubleClickTime() * 2);
}

TEST(TrayIcon, OwnWindowIsNotAmongTheProgramsWindows) {
  TTrayIcon tray;
  for (HWND w : VisibleTaskWindows()) EXPECT_NE(w, tray.Handle());
}

TEST(TrayIcon, HidesTheVisibleWindowsAndShowsExactlyThoseAgainMainInFront) {
  HWND main = MakeWindow(L"main", true);
  HWND other = MakeWindow(L"other", true);
  HWND hidden = MakeWindow(L"hidden", false);
  SetActiveWindow(other);
  TTrayIcon tray;
  tray.SetMainWindow(main);

  tray.HideApplication();
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_FALSE(IsWindowVisible(other));
  tray.HideApplication();  // again while hidden: nothing is forgotten

  tray.ShowApplication();
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(IsWindowVisible(other));
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_EQ(GetActiveWindow(), main);
  for (HWND w : {main, other, hidden}) DestroyWindow(w);
}

TEST(TrayIcon, WithoutMainWindowTheWindowActiveAtHidingComesToFront) {
  HWND first = MakeWindow(L"first", true);
  HWND second = MakeWindow(L"second", true);
  SetActiveWindow(second);
  ASSERT_EQ(GetActiveWindow(), second);
  TTrayIcon tray;
  tray.HideApplication();
  tray.ShowApplication();
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_TRUE(IsWindowVisible(first));
  for (HWND w : {first, second}) DestroyWindow(w);
}

TEST(TrayIcon, ActiveAddsAndRemovesTheIconAndFollowsPictureAndHint) {
  TTrayIcon tray;
  tray.SetHint(L"Сервер 127.0.0.1");
  tray.SetActive(true);
  if (!tray.Active()) GTEST_SKIP() << "no notification area on this display";
  HICON picture = CopyIcon(LoadIconW(nullptr, IDI_INFORMATION));
  tray.SetIcon(picture);
  EXPECT_EQ(tray.Icon(), picture);
  tray.SetHint(L"другой");
  EXPECT_TRUE(tray.Active());
  tray.SetActive(false);
  EXPECT_FALSE(tray.Active());
  tray.SetActive(true);  // and back, with the picture it now owns
  EXPECT_TRUE(tray.Active());
}
}  // namespace
