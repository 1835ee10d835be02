#pragma once
// The form base class: one top-level window with a fixed single border. Each window of a
// program is a class derived from it that holds its controls as fields and binds their
// events to its own methods in its constructor.
#include <windows.h>

#include <functional>
#include <string>

class TMainMenu;

class TForm {
public:
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  HWND Handle() const { return handle_; }
  std::wstring Caption() const;
  void SetCaption(const std::wstring& caption);
  // Shows the window (modeless); an open window comes to the front.
  void Show();
  void Hide();
  bool Visible() const;
  // The client area; the outer size follows from the border, caption and menu.
  void SetClientSize(int width, int height);
  SIZE ClientSize() const;
  void SetMenu(TMainMenu& menu);
  // A dialog's border: fixed size, caption with the close box only; the client size is kept.
  void SetDialogBorder();

  // Marks the program's main form (TApplication::Run does): when its window is destroyed,
  // the message loop ends.
  void MarkAsMainForm() { mainForm_ = true; }

  // The window-close request (close box, Alt+F4, system menu). Unset: the window hides.
  std::function<void()> OnClose;

protected:
  // Creates the window hidden; the derived class then creates its controls.
  TForm(const std::wstring& caption, int clientWidth, int clientHeight);

private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  HWND handle_ = nullptr;
  bool mainForm_ = false;
};
