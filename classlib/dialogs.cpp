#include "dialogs.h"

#include "application.h"

namespace {
DialogHandler& Handler() {
  static DialogHandler handler;
  return handler;
}

DialogAnswer ShowReal(const DialogRequest& r) {
  switch (r.kind) {
    case DialogRequest::Message:
    case DialogRequest::MessageBox:
      return {MessageBoxW(r.owner, r.text.c_str(), r.caption.c_str(), r.flags), {}};
  }
  return {IDCANCEL, {}};
}
}  // namespace

void SetDialogHandler(DialogHandler handler) { Handler() = std::move(handler); }

DialogAnswer RunDialog(const DialogRequest& request) {
  if (Handler()) return Handler()(request);
  return ShowReal(request);
}

void ShowMessage(const std::wstring& text) {
  DialogRequest r;
  r.kind = DialogRequest::Message;
  // Owned by the active window of the program, so it stays in front of it.
  r.owner = GetActiveWindow();
  r.text = text;
  r.caption = ApplicationTitle();
  r.flags = MB_OK;
  RunDialog(r);
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
  DialogRequest r;
  r.kind = DialogRequest::MessageBox;
  r.owner = owner;
  r.text = text;
  r.caption = caption;
  r.flags = flags;
  return RunDialog(r).result;
}
