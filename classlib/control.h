#pragma once
// The base of every control: it holds one child window of a form, cannot be copied, and
// gets back the notifications its form receives for it.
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
  std::wstring Text() const { return WindowText(handle_); }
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

protected:
  TControl(TForm& parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle = 0);

private:
  HWND handle_ = nullptr;
};
