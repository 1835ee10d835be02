#pragma once
// The program's top-level windows on the calling thread: listed, disabled around a modal
// platform dialog and enabled again afterwards.
#include <windows.h>

#include <vector>

// The visible top-level windows of the calling thread, front to back.
std::vector<HWND> VisibleTaskWindows();

// Disables every visible and enabled top-level window of the calling thread and returns
// exactly those, so that EnableTaskWindows leaves windows disabled before untouched.
std::vector<HWND> DisableTaskWindows();
void EnableTaskWindows(const std::vector<HWND>& windows);

// Keeps the task windows disabled for its lifetime, also when an exception passes.
class TTaskWindowsDisabled {
public:
  TTaskWindowsDisabled() : windows_(DisableTaskWindows()) {}
  ~TTaskWindowsDisabled() { EnableTaskWindows(windows_); }
  TTaskWindowsDisabled(const TTaskWindowsDisabled&) = delete;
  TTaskWindowsDisabled& operator=(const TTaskWindowsDisabled&) = delete;

private:
  std::vector<HWND> windows_;
};
