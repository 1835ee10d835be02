#pragma once
// The base of every control: it holds one child window of a form, cannot be copied, and
// gets back the notifications its form receives for it. Tab moves between a form's controls
// in the order they were created: the order in which the form's class declares them.
#include <windows.h>

#include <string>

class TForm;
class TPopupMenu;

// The text of any window.
std::wstring WindowText(HWND hwnd);
// The font every control of our forms uses: the system's message font.
HFONT DefaultFont();

class TControl {
public:
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  HWND Handle() const { return handle_; }
  void SetBounds(int left, int top, int width, int height);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  // Both see a waiting display change first, so reads and writes keep their order.
  std::wstring Text() const {
    FlushDisplay();
    return WindowText(handle_);
  }
  void SetText(const std::wstring& text);
  // Whether Tab stops at the control.
  void SetTabStop(bool tabStop);

  // Opened by a right click on the control.
  TPopupMenu* PopupMenu = nullptr;

  // The object of one of our controls, or null for any other window.
  static TControl* FromHandle(HWND hwnd);
  // A WM_COMMAND notification code sent to the parent for this control.
  virtual void Command(WORD) {}
  // WM_CTLCOLOR*: true with the brush when the control paints its own colours.
  virtual bool ColorStatic(HDC, HBRUSH&) { return false; }
  virtual void DrawItem(const DRAWITEMSTRUCT&) {}

  // Puts a value change that is still waiting (see DisplayChanged) into the window now.
  void FlushDisplay() const;

protected:
  TControl(TForm& parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle = 0);

  // A control whose value may change many times a second (a log, a progress bar) calls this
  // after each change instead of updating its window: the change goes to the window at once
  // when the last one went more than an interval ago, otherwise with the others at the end of
  // that interval, from a timer that any message loop runs. Each window update repaints
  // synchronously on some platforms; a human sees no difference at ten updates a second.
  void DisplayChanged();
  // Writes the waiting change into the window; called by FlushDisplay only.
  virtual void ApplyDisplay() {}

private:
  static void CALLBACK DisplayTimer(HWND hwnd, UINT, UINT_PTR id, DWORD);

  HWND handle_ = nullptr;
  mutable bool displayPending_ = false;
  mutable bool timerSet_ = false;
  mutable ULONGLONG lastApplied_ = 0;
};
