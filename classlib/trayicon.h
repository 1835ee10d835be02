#pragma once
// The program's icon in the notification area: picture, tooltip, hiding the program's windows
// into it and bringing them back, and a click event.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TTrayIcon {
public:
  // The message the shell posts to Handle() for mouse events over the icon; its lParam is
  // the mouse message (WM_LBUTTONUP...).
  static constexpr UINT CallbackMessage = WM_APP + 1;

  TTrayIcon();
  ~TTrayIcon();
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  // The picture; nullptr shows the program's own icon. The component owns a picture given to
  // it and destroys it when it is replaced or the component goes.
  HICON Icon() const { return icon_; }
  void SetIcon(HICON icon);

  const std::wstring& Hint() const { return hint_; }
  void SetHint(const std::wstring& hint);

  // True puts the icon into the notification area, False removes it. Active() stays False
  // when the shell refused the icon, so the caller can tell the window has nowhere to hide.
  bool Active() const { return active_; }
  void SetActive(bool active);

  // Hides every visible top-level window of the thread; ShowApplication shows exactly those
  // again and brings the main window (MainWindow, else the one active at hiding) to the front.
  void HideApplication();
  void ShowApplication();
  void SetMainWindow(HWND wnd) { mainWindow_ = wnd; }

  // A single click of any button, fired once the double-click time has passed without a
  // second click; a double click fires nothing.
  std::function<void(TMouseButton)> OnClick;

  // The component's own hidden window that receives CallbackMessage.
  HWND Handle() const { return wnd_; }

private:
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // True for the messages the icon answers itself (with 0).
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void MouseMessage(UINT mouseMsg);
  void PendingClickDue();
  bool Notify(DWORD action, UINT flags);

  HWND wnd_ = nullptr;
  HICON icon_ = nullptr;
  std::wstring hint_;
  bool active_ = false;
  HWND mainWindow_ = nullptr;
  HWND front_ = nullptr;
  std::vector<HWND> hidden_;
  bool clickPending_ = false;
  TMouseButton pendingButton_ = TMouseButton::mbLeft;
  bool swallowUp_ = false;  // the button-up that ends a double click
};
