#include "edits.h"

TEdit::TEdit(TForm& parent)
    : TControl(parent, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE) {}

void TEdit::SetPasswordChar(wchar_t c) {
  SendMessageW(Handle(), EM_SETPASSWORDCHAR, c, 0);
  InvalidateRect(Handle(), nullptr, TRUE);
}

wchar_t TEdit::PasswordChar() const {
  return static_cast<wchar_t>(SendMessageW(Handle(), EM_GETPASSWORDCHAR, 0, 0));
}

void TEdit::Command(WORD code) {
  if (code == EN_CHANGE && OnChange) OnChange();
}

TMemo::TMemo(TForm& parent)
    : TControl(parent, L"EDIT", L"",
               ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE) {
  // The control's default limit (about 32 K characters) would drop a long run's log lines.
  SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

int TMemo::TLines::Count() const {
  // Counted by line breaks: the control's own line count counts the rows of wrapped lines.
  const std::wstring text = memo_.Text();
  if (text.empty()) return 0;
  int n = 0;
  for (size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2)) ++n;
  // A text that ends in a line break has no further line after it.
  if (!text.ends_with(L"\r\n")) ++n;
  return n;
}

std::wstring TMemo::TLines::operator[](int index) const {
  std::wstring text = memo_.Text();
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) return {};
    start = end + 2;
  }
  return text.substr(start, text.find(L"\r\n", start) - start);
}

void TMemo::TLines::Add(const std::wstring& line) {
  memo_.pending_ += line;
  memo_.pending_ += L"\r\n";
  memo_.DisplayChanged();
}

void TMemo::ApplyDisplay() {
  HWND h = Handle();
  int length = GetWindowTextLengthW(h);
  // Every line the memo holds ends in a break, so the next one starts on its own row. The last
  // row is empty exactly when the text is empty or ends in a break; asking for it keeps a long
  // log from being read whole at every line.
  LRESULT lastRow = SendMessageW(h, EM_GETLINECOUNT, 0, 0) - 1;
  LRESULT lastRowStart = SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(lastRow), 0);
  bool atRowStart = SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(lastRowStart), 0) == 0;
  std::wstring add = (atRowStart ? L"" : L"\r\n") + pending_;
  pending_.clear();
  SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
  SendMessageW(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(add.c_str()));
  SendMessageW(h, EM_SCROLLCARET, 0, 0);
}

void TMemo::TLines::Clear() { memo_.SetText(L""); }
