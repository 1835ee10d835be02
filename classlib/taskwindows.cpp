#include "taskwindows.h"

namespace {
BOOL CALLBACK CollectVisible(HWND wnd, LPARAM list) {
  if (IsWindowVisible(wnd)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
  return TRUE;
}
}  // namespace

std::vector<HWND> VisibleTaskWindows() {
  std::vector<HWND> windows;
  // EnumThreadWindows lists only top-level windows; message-only windows are not among them.
  EnumThreadWindows(GetCurrentThreadId(), CollectVisible, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> DisableTaskWindows() {
  std::vector<HWND> disabled;
  for (HWND wnd : VisibleTaskWindows()) {
    if (!IsWindowEnabled(wnd)) continue;
    EnableWindow(wnd, FALSE);
    disabled.push_back(wnd);
  }
  return disabled;
}

void EnableTaskWindows(const std::vector<HWND>& windows) {
  // A window may have been destroyed while the dialog was open.
  for (HWND wnd : windows)
    if (IsWindow(wnd)) EnableWindow(wnd, TRUE);
}
