#include "dialogs.h"

#include <commdlg.h>

#include <vector>

#include "passworddialog.h"
#include "program.h"

namespace {
DialogHandler& Handler() {
  static DialogHandler handler;
  return handler;
}

DialogAnswer ShowOpenFile(const DialogRequest& r) {
  std::vector<wchar_t> buffer(32768, L'\0');
  r.fileName.copy(buffer.data(), std::min(r.fileName.size(), buffer.size() - 1));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = r.owner;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (!GetOpenFileNameW(&ofn)) return {IDCANCEL, {}};
  return {IDOK, buffer.data()};
}

DialogAnswer ShowReal(const DialogRequest& r) {
  switch (r.kind) {
    case DialogRequest::Message:
    case DialogRequest::MessageBox:
    case DialogRequest::Error:
    case DialogRequest::Confirm:
      return {MessageBoxW(r.owner, r.text.c_str(), r.caption.c_str(), r.flags), {}};
    case DialogRequest::Password:
      return RunPasswordDialog(r.owner, r.caption, r.text);
    case DialogRequest::OpenFile:
      return ShowOpenFile(r);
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

bool ConfirmDialog(const std::wstring& text) {
  DialogRequest r;
  r.kind = DialogRequest::Confirm;
  r.owner = GetActiveWindow();
  r.text = text;
  r.caption = L"Confirm";
  r.flags = MB_OKCANCEL | MB_ICONQUESTION;
  return RunDialog(r).result == IDOK;
}

std::wstring AskPassword(HWND owner, const std::wstring& caption, const std::wstring& prompt) {
  DialogRequest r;
  r.kind = DialogRequest::Password;
  r.owner = owner;
  r.text = prompt;
  r.caption = caption;
  r.flags = MB_OKCANCEL;
  DialogAnswer a = RunDialog(r);
  return a.result == IDOK ? a.text : std::wstring();
}

bool ChooseOpenFile(HWND owner, std::wstring& fileName) {
  DialogRequest r;
  r.kind = DialogRequest::OpenFile;
  r.owner = owner;
  r.fileName = fileName;
  DialogAnswer a = RunDialog(r);
  if (a.result != IDOK) return false;
  fileName = a.text;
  return true;
}
