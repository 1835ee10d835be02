#include "control.h"

#include "form.h"

namespace {
// Marks the windows whose user data is one of our control objects.
const wchar_t kControlProp[] = L"TarquenControl";
// The timer of a control's waiting display change; far from the ids the standard controls use.
constexpr UINT_PTR kDisplayTimerId = 0x7A51;
constexpr ULONGLONG kDisplayIntervalMs = 100;
}  // namespace

std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

HFONT DefaultFont() {
  static HFONT font = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }();
  return font;
}

TControl::TControl(TForm& parent, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                   DWORD exStyle) {
  handle_ = CreateWindowExW(exStyle, windowClass, text.c_str(), style | WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                            parent.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetPropW(handle_, kControlProp, reinterpret_cast<HANDLE>(1));
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
}

TControl::~TControl() {
  if (handle_) {
    if (timerSet_) KillTimer(handle_, kDisplayTimerId);
    RemovePropW(handle_, kControlProp);
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

TControl* TControl::FromHandle(HWND hwnd) {
  if (!hwnd || !GetPropW(hwnd, kControlProp)) return nullptr;
  return reinterpret_cast<TControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void TControl::SetBounds(int left, int top, int width, int height) {
  MoveWindow(handle_, left, top, width, height, TRUE);
}

bool TControl::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }
void TControl::SetEnabled(bool enabled) { EnableWindow(handle_, enabled); }
bool TControl::Visible() const { return (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0; }
void TControl::SetVisible(bool visible) { ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE); }
void TControl::SetText(const std::wstring& text) {
  FlushDisplay();
  SetWindowTextW(handle_, text.c_str());
}

void TControl::DisplayChanged() {
  displayPending_ = true;
  const ULONGLONG now = GetTickCount64();
  if (now - lastApplied_ >= kDisplayIntervalMs) {
    FlushDisplay();
  } else if (!timerSet_) {
    timerSet_ = SetTimer(handle_, kDisplayTimerId, static_cast<UINT>(lastApplied_ + kDisplayIntervalMs - now),
                         DisplayTimer) != 0;
    // Without a timer nothing would show the change later: show it now.
    if (!timerSet_) FlushDisplay();
  }
}

void TControl::FlushDisplay() const {
  if (timerSet_) {
    KillTimer(handle_, kDisplayTimerId);
    timerSet_ = false;
  }
  if (!displayPending_) return;
  displayPending_ = false;
  lastApplied_ = GetTickCount64();
  const_cast<TControl*>(this)->ApplyDisplay();
}

void CALLBACK TControl::DisplayTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  if (id != kDisplayTimerId) return;
  if (TControl* control = FromHandle(hwnd)) {
    control->FlushDisplay();
  } else {
    KillTimer(hwnd, id);
  }
}

void TControl::SetTabStop(bool tabStop) {
  LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
  SetWindowLongPtrW(handle_, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
}
