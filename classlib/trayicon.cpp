#include "trayicon.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>

#include "guard.h"
#include "taskwindows.h"

namespace {
constexpr UINT_PTR kClickTimer = 1;
constexpr UINT kIconId = 1;
const wchar_t kWindowClass[] = L"TarquenTrayIconWindow";

// Sent to every top-level window when the taskbar (re)starts: the icon must be added again.
UINT TaskbarCreatedMessage() {
  static const UINT msg = RegisterWindowMessageW(L"TaskbarCreated");
  return msg;
}

BOOL CALLBACK TakeFirstIcon(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR result) {
  *reinterpret_cast<HICON*>(result) =
      static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  return FALSE;
}

// The program's own icon: the first icon group of the executable, as Explorer shows it.
HICON ApplicationIcon() {
  static const HICON icon = [] {
    HICON found = nullptr;
    EnumResourceNamesW(GetModuleHandleW(nullptr), RT_GROUP_ICON, TakeFirstIcon, reinterpret_cast<LONG_PTR>(&found));
    return found ? found : LoadIconW(nullptr, IDI_APPLICATION);
  }();
  return icon;
}

void RegisterWindowClass(WNDPROC windowProc) {
  static const bool registered = [windowProc] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
}

TMouseButton ButtonOf(UINT mouseMsg) {
  switch (mouseMsg) {
    case WM_RBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return TMouseButton::mbRight;
    case WM_MBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return TMouseButton::mbMiddle;
    default:
      return TMouseButton::mbLeft;
  }
}
}  // namespace

TTrayIcon::TTrayIcon() {
  RegisterWindowClass(&TTrayIcon::WindowProc);
  // A hidden top-level window rather than a message-only one: only top-level windows get
  // the TaskbarCreated broadcast.
  wnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         GetModuleHandleW(nullptr), this);
}

TTrayIcon::~TTrayIcon() {
  if (active_) Notify(NIM_DELETE, 0);
  SetWindowLongPtrW(wnd_, GWLP_USERDATA, 0);
  DestroyWindow(wnd_);
  if (icon_) DestroyIcon(icon_);
}

bool TTrayIcon::Notify(DWORD action, UINT flags) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = wnd_;
  data.uID = kIconId;
  data.uFlags = flags;
  data.uCallbackMessage = CallbackMessage;
  data.hIcon = icon_ ? icon_ : ApplicationIcon();
  lstrcpynW(data.szTip, hint_.c_str(), static_cast<int>(std::size(data.szTip)));
  return Shell_NotifyIconW(action, &data) != FALSE;
}

void TTrayIcon::SetIcon(HICON icon) {
  if (icon == icon_) return;
  HICON old = icon_;
  icon_ = icon;
  if (active_) Notify(NIM_MODIFY, NIF_ICON);
  // Destroyed only once the shell shows the new one.
  if (old) DestroyIcon(old);
}

void TTrayIcon::SetHint(const std::wstring& hint) {
  hint_ = hint;
  if (active_) Notify(NIM_MODIFY, NIF_TIP);
}

void TTrayIcon::SetActive(bool active) {
  if (active == active_) return;
  if (active) {
    active_ = Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
  } else {
    Notify(NIM_DELETE, 0);
    active_ = false;
    KillTimer(wnd_, kClickTimer);
    clickPending_ = false;
  }
}

void TTrayIcon::HideApplication() {
  std::vector<HWND> visible = VisibleTaskWindows();
  if (visible.empty()) return;
  if (hidden_.empty()) {
    HWND active = GetActiveWindow();
    front_ = std::find(visible.begin(), visible.end(), active) != visible.end() ? active : visible.front();
  }
  for (HWND w : visible) {
    ShowWindow(w, SW_HIDE);
    hidden_.push_back(w);
  }
}

void TTrayIcon::ShowApplication() {
  HWND front = mainWindow_ ? mainWindow_ : front_;
  for (HWND w : hidden_)
    if (IsWindow(w) && w != front) ShowWindow(w, SW_SHOWNA);
  hidden_.clear();
  front_ = nullptr;
  if (!front || !IsWindow(front)) return;
  ShowWindow(front, IsIconic(front) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(front);
}

void TTrayIcon::MouseMessage(UINT mouseMsg) {
  switch (mouseMsg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      swallowUp_ = false;
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (swallowUp_) {
        swallowUp_ = false;
        break;
      }
      // A click counts only when no second click follows within the double-click time.
      clickPending_ = true;
      pendingButton_ = ButtonOf(mouseMsg);
      SetTimer(wnd_, kClickTimer, GetDoubleClickTime(), nullptr);
      break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      KillTimer(wnd_, kClickTimer);
      clickPending_ = false;
      swallowUp_ = true;
      break;
  }
}

void TTrayIcon::PendingClickDue() {
  KillTimer(wnd_, kClickTimer);
  if (!clickPending_) return;
  clickPending_ = false;
  if (OnClick) OnClick(pendingButton_);
}

bool TTrayIcon::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == CallbackMessage) {
    MouseMessage(static_cast<UINT>(lParam));
    return true;
  }
  if (msg == WM_TIMER && wParam == kClickTimer) {
    PendingClickDue();
    return true;
  }
  if (msg == TaskbarCreatedMessage() && active_) {
    Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    return true;
  }
  return false;
}

LRESULT CALLBACK TTrayIcon::WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TTrayIcon*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  bool handled = false;
  if (self) RunGuarded([&] { handled = self->HandleMessage(msg, wParam, lParam); });
  return handled ? 0 : DefWindowProcW(wnd, msg, wParam, lParam);
}
