#include "form.h"

#include <windowsx.h>

#include "control.h"
#include "guard.h"
#include "menus.h"
#include "timer.h"

namespace {
const wchar_t kFormClass[] = L"TarquenForm";

// A single fixed border: a caption with the system menu and minimize box, no sizing frame.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

void RegisterFormClass(WNDPROC proc) {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  // The program's first icon resource, when it has one.
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  wc.lpszClassName = kFormClass;
  RegisterClassExW(&wc);
}
}  // namespace

TForm::TForm(const std::wstring& caption, int clientWidth, int clientHeight) {
  RegisterFormClass(&TForm::WindowProc);
  handle_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, caption.c_str(), kFormStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  SetClientSize(clientWidth, clientHeight);
}

TForm::~TForm() {
  if (handle_) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

std::wstring TForm::Caption() const { return WindowText(handle_); }
void TForm::SetCaption(const std::wstring& caption) { SetWindowTextW(handle_, caption.c_str()); }

void TForm::Show() {
  ShowWindow(handle_, IsIconic(handle_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(handle_);
}

void TForm::Hide() { ShowWindow(handle_, SW_HIDE); }
bool TForm::Visible() const { return IsWindowVisible(handle_) != FALSE; }

void TForm::SetClientSize(int width, int height) {
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(handle_, GWL_STYLE)), GetMenu(handle_) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrW(handle_, GWL_EXSTYLE)));
  SetWindowPos(handle_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A menu bar that wraps into two rows takes client height: measure once more.
  RECT c;
  GetClientRect(handle_, &c);
  if (c.bottom != height || c.right != width)
    SetWindowPos(handle_, nullptr, 0, 0, r.right - r.left + width - c.right,
                 r.bottom - r.top + height - c.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE TForm::ClientSize() const {
  RECT c;
  GetClientRect(handle_, &c);
  return {c.right, c.bottom};
}

void TForm::SetMenu(TMainMenu& menu) {
  SIZE size = ClientSize();
  ::SetMenu(handle_, menu.Handle());
  SetClientSize(size.cx, size.cy);
}

void TForm::SetDialogBorder() {
  SIZE size = ClientSize();
  LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
  SetWindowLongPtrW(handle_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  SetWindowLongPtrW(handle_, GWL_EXSTYLE, GetWindowLongPtrW(handle_, GWL_EXSTYLE) | WS_EX_DLGMODALFRAME);
  // The new frame takes effect only once the window is told of it.
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  SetClientSize(size.cx, size.cy);
}

LRESULT CALLBACK TForm::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // The object pointer rides on the window from its first message on.
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  LRESULT result = 0;
  bool handled = false;
  if (form) RunGuarded([&] { handled = form->HandleMessage(msg, wParam, lParam, result); });
  if (form && msg == WM_DESTROY && form->mainForm_) PostQuitMessage(0);
  return handled ? result : DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool TForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND:
      // Notifications of child controls carry the child's handle; the child's object acts.
      if (lParam) {
        if (TControl* control = TControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
          control->Command(HIWORD(wParam));
          return true;
        }
      }
      return false;
    case WM_MENUCOMMAND:
      // Our menus notify by position: the item's object rides in its item data.
      if (TMenuItem* item = TMenuItem::FromMenu(reinterpret_cast<HMENU>(lParam), static_cast<int>(wParam))) {
        item->Click();
        return true;
      }
      return false;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (TControl* control = TControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
        HBRUSH brush = nullptr;
        if (control->ColorStatic(reinterpret_cast<HDC>(wParam), brush)) {
          result = reinterpret_cast<LRESULT>(brush);
          return true;
        }
      }
      return false;
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (TControl* control = TControl::FromHandle(draw->hwndItem)) {
        control->DrawItem(*draw);
        result = TRUE;
        return true;
      }
      return false;
    }
    case WM_CONTEXTMENU:
      if (TControl* control = TControl::FromHandle(reinterpret_cast<HWND>(wParam))) {
        if (control->PopupMenu) {
          POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          if (p.x == -1 && p.y == -1) GetCursorPos(&p);  // opened from the keyboard
          control->PopupMenu->Popup(p.x, p.y);
          return true;
        }
      }
      return false;
    case WM_TIMER:
      // Our timers use their object's address as the timer identifier.
      reinterpret_cast<TTimer*>(wParam)->Fire();
      return true;
    case WM_CLOSE:
      if (OnClose)
        OnClose();
      else
        Hide();
      return true;
  }
  return false;
}
