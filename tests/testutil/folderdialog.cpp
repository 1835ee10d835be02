#include "folderdialog.h"

#include <commctrl.h>

namespace {
struct FindDialog {
  HWND owner;
  HWND found = nullptr;
};

BOOL CALLBACK MatchDialog(HWND wnd, LPARAM data) {
  auto* find = reinterpret_cast<FindDialog*>(data);
  wchar_t cls[32] = L"";
  GetClassNameW(wnd, cls, 32);
  if (std::wstring(cls) == L"#32770" && GetWindow(wnd, GW_OWNER) == find->owner && IsWindowVisible(wnd)) {
    find->found = wnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK MatchTree(HWND wnd, LPARAM data) {
  wchar_t cls[32] = L"";
  GetClassNameW(wnd, cls, 32);
  if (std::wstring(cls) != WC_TREEVIEWW) return TRUE;
  *reinterpret_cast<HWND*>(data) = wnd;
  return FALSE;
}
}  // namespace

HWND FindFolderDialog(HWND owner) {
  FindDialog find{owner};
  EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

std::wstring SelectedFolderName(HWND dialog) {
  HWND tree = nullptr;
  EnumChildWindows(dialog, MatchTree, reinterpret_cast<LPARAM>(&tree));
  if (!tree) return {};
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return {};
  wchar_t text[MAX_PATH] = L"";
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}
