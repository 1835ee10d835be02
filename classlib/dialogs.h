#pragma once
// Every modal dialog of the programs goes through this one seam. The real side shows the
// platform's boxes; tests install a handler that records what was asked and answers it.
#include <windows.h>

#include <functional>
#include <string>

struct DialogRequest {
  enum Kind {
    Message,     // the plain message box
    MessageBox,  // the platform's message box with caption, buttons, icon and default button
    Error,       // the default error box of an exception that escaped a handler
    Confirm,     // the confirmation dialog: title "Confirm", question icon, OK and Cancel
    Password,    // caption, prompt (text) and one masked entry; OK and Cancel
    OpenFile,    // the system's open-file dialog; the answer's text is the chosen file
  } kind = Message;
  HWND owner = nullptr;
  std::wstring text;  // the message, the question, or the prompt of an entry
  std::wstring caption;
  UINT flags = MB_OK;  // MB_ buttons | icon | default button, as MessageBoxW takes them
  std::wstring fileName;  // open-file dialog: the file name it starts with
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
// The confirmation dialog; true for OK.
bool ConfirmDialog(const std::wstring& text);
// A small modal dialog asking for a password with a masked entry; the typed text on OK,
// the empty text on Cancel or when it is closed.
std::wstring AskPassword(HWND owner, const std::wstring& caption, const std::wstring& prompt);
// The system's open-file dialog for one file; true with the chosen file's full path.
bool ChooseOpenFile(HWND owner, std::wstring& fileName);

// Runs a request through the installed handler, or the real dialog when there is none.
DialogAnswer RunDialog(const DialogRequest& request);
