#pragma once
// Every modal dialog of the programs goes through this one seam. The real side shows the
// platform's boxes; tests install a handler that records what was asked and answers it.
#include <windows.h>

#include <functional>
#include <string>

struct DialogRequest {
  enum Kind { Message, MessageBox } kind = Message;
  HWND owner = nullptr;
  std::wstring text;
  std::wstring caption;
  UINT flags = MB_OK;  // MB_ buttons | icon | default button, as MessageBoxW takes them
};

struct DialogAnswer {
  int result = IDOK;  // IDOK, IDCANCEL, IDYES, IDNO...
  std::wstring text;  // what a dialog with an entry field hands back
};

using DialogHandler = std::function<DialogAnswer(const DialogRequest&)>;

// Installs a handler in place of the real dialogs; an empty handler brings the real ones back.
void SetDialogHandler(DialogHandler handler);

// The plain message box: the text, one OK, the application title as caption.
void ShowMessage(const std::wstring& text);
// The platform's message box owned by Owner; the result is the button chosen (IDYES...).
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);

// Runs a request through the installed handler, or the real dialog when there is none.
DialogAnswer RunDialog(const DialogRequest& request);
