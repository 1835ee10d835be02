#include "lists.h"

#include "exceptions.h"

int TItems::Count() const {
  return static_cast<int>(SendMessageW(list_, combo_ ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

std::wstring TItems::operator[](int index) const {
  LRESULT length = SendMessageW(list_, combo_ ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT got = SendMessageW(list_, combo_ ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(text.data()));
  text.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return text;
}

namespace {
void CheckIndex(const TItems& items, int index) {
  if (index < 0 || index >= items.Count())
    throw EListError(L"List index out of bounds (" + std::to_wstring(index) + L")");
}
}  // namespace

std::wstring TItems::Get(int index) const {
  CheckIndex(*this, index);
  return (*this)[index];
}

void TItems::Put(int index, const std::wstring& text) {
  CheckIndex(*this, index);
  // The controls have no message to replace an item's text: delete and insert, which loses
  // the selection when it was on that item.
  LRESULT selected = SendMessageW(list_, combo_ ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
  LPARAM data = Data(index);
  Delete(index);
  Insert(index, text);
  SetData(index, data);
  // A combo box told "none" would empty its edit text as well.
  if (combo_ && selected < 0) return;
  SendMessageW(list_, combo_ ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void TItems::Add(const std::wstring& text) {
  SendMessageW(list_, combo_ ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TItems::Insert(int index, const std::wstring& text) {
  SendMessageW(list_, combo_ ? CB_INSERTSTRING : LB_INSERTSTRING, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.c_str()));
}

void TItems::Delete(int index) {
  SendMessageW(list_, combo_ ? CB_DELETESTRING : LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void TItems::Clear() {
  if (combo_) {
    // Emptying the list must keep the edit text, as the text is a value of its own.
    std::wstring text = WindowText(list_);
    SendMessageW(list_, CB_RESETCONTENT, 0, 0);
    SetWindowTextW(list_, text.c_str());
  } else {
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  }
}

namespace {
// Holds a shown list's repainting while many items go in, then repaints it once: a shown list
// box otherwise repaints at every item (about 20 ms an item under Wine).
class TUpdateHold {
public:
  explicit TUpdateHold(HWND list)
      : list_(list), held_((GetWindowLongPtrW(list, GWL_STYLE) & WS_VISIBLE) != 0) {
    // Only a window that shows itself: turning the repainting back on shows a hidden window
    // on Windows (WM_SETREDRAW in the Win32 reference).
    if (held_) SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  }
  ~TUpdateHold() {
    if (!held_) return;
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    // The frame too: the scroll bar changed with the items.
    RedrawWindow(list_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  TUpdateHold(const TUpdateHold&) = delete;
  TUpdateHold& operator=(const TUpdateHold&) = delete;

private:
  HWND list_;
  bool held_;
};
}  // namespace

void TItems::AddStrings(const std::vector<std::wstring>& texts) {
  TUpdateHold hold(list_);
  AddHeld(texts);
}

void TItems::Assign(const std::vector<std::wstring>& texts) {
  TUpdateHold hold(list_);
  Clear();
  AddHeld(texts);
}

void TItems::AddHeld(const std::vector<std::wstring>& texts) {
  size_t chars = 0;
  for (const std::wstring& text : texts) chars += text.size() + 1;
  // Room for them all at once, rather than growing the list item by item.
  SendMessageW(list_, combo_ ? CB_INITSTORAGE : LB_INITSTORAGE, texts.size(), chars * sizeof(wchar_t));
  for (const std::wstring& text : texts) Add(text);
}

void TItems::Exchange(int index1, int index2) {
  std::wstring text1 = Get(index1);
  std::wstring text2 = Get(index2);
  LPARAM data1 = Data(index1);
  LPARAM data2 = Data(index2);
  Put(index1, text2);
  SetData(index1, data2);
  Put(index2, text1);
  SetData(index2, data1);
}

LPARAM TItems::Data(int index) const {
  return SendMessageW(list_, combo_ ? CB_GETITEMDATA : LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

void TItems::SetData(int index, LPARAM value) {
  SendMessageW(list_, combo_ ? CB_SETITEMDATA : LB_SETITEMDATA, static_cast<WPARAM>(index), value);
}

int TItems::IndexOfData(LPARAM value) const {
  for (int i = 0, n = Count(); i < n; ++i)
    if (Data(i) == value) return i;
  return -1;
}

// Unsorted: the items keep the order in which they were added.
TComboBox::TComboBox(TForm& parent)
    : TControl(parent, L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP) {}

int TComboBox::ItemIndex() const { return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }
void TComboBox::SetItemIndex(int index) { SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void TComboBox::Command(WORD code) {
  if ((code == CBN_EDITCHANGE || code == CBN_SELCHANGE) && OnChange) OnChange();
}

TListBox::TListBox(TForm& parent)
    : TControl(parent, L"LISTBOX", L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
               WS_EX_CLIENTEDGE) {}

int TListBox::ItemIndex() const { return static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0)); }
void TListBox::SetItemIndex(int index) { SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void TListBox::Command(WORD code) {
  if (code == LBN_SELCHANGE && OnClick) OnClick();
}
