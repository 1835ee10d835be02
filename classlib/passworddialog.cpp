#include "passworddialog.h"

#include <vector>

namespace {
constexpr WORD kEditId = 100;
constexpr WORD kPromptId = 101;

// A dialog template is a packed run of WORDs, items aligned to DWORDs
// (DLGTEMPLATE / DLGITEMTEMPLATE on learn.microsoft.com).
class TemplateWriter {
public:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const std::wstring& s) {
    for (wchar_t c : s) Word(static_cast<WORD>(c));
    Word(0);
  }
  void AlignDword() {
    if (words_.size() % 2) Word(0);
  }
  // One control: its system class atom (0x0080 button, 0x0081 edit, 0x0082 static).
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
            const std::wstring& text) {
    AlignDword();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    Word(0xFFFF);
    Word(classAtom);
    Text(text);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
  std::vector<WORD> words_;
};

// What the dialog hands back: the entry's text, read into a buffer made before the dialog
// opens and as long as an entry takes (at most 32,767 characters until its limit is changed).
// So the procedure below allocates nothing and nothing in it can throw: it needs no guard, and
// the dialogs stay below the guarded call, whose error box they show.
struct DialogData {
  std::vector<wchar_t> text = std::vector<wchar_t>(32768, L'\0');
};

INT_PTR CALLBACK PasswordProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SendDlgItemMessageW(dialog, kEditId, EM_SETPASSWORDCHAR, L'*', 0);
      return TRUE;  // the focus goes to the first tab stop, the entry
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* data = reinterpret_cast<DialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
        GetDlgItemTextW(dialog, kEditId, data->text.data(), static_cast<int>(data->text.size()));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}
}  // namespace

DialogAnswer RunPasswordDialog(HWND owner, const std::wstring& caption, const std::wstring& prompt) {
  TemplateWriter t;
  t.Dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Dword(0);
  t.Word(4);  // controls
  t.Word(0);
  t.Word(0);
  t.Word(186);
  t.Word(64);
  t.Word(0);  // no menu
  t.Word(0);  // the standard dialog class
  t.Text(caption);
  t.Word(8);
  t.Text(L"MS Shell Dlg");
  t.Item(SS_LEFT | SS_NOPREFIX, 8, 8, 170, 10, kPromptId, 0x0082, prompt);
  t.Item(ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 8, 20, 170, 13, kEditId, 0x0081, L"");
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 74, 42, 50, 14, IDOK, 0x0080, L"OK");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 128, 42, 50, 14, IDCANCEL, 0x0080, L"Cancel");

  DialogData data;
  INT_PTR r = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), owner, PasswordProc,
                                      reinterpret_cast<LPARAM>(&data));
  if (r == IDOK) return {IDOK, data.text.data()};
  return {IDCANCEL, {}};
}
