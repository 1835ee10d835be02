#include "buttons.h"

TButton::TButton(TForm& parent, const std::wstring& caption)
    : TControl(parent, L"BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP) {}

void TButton::Click() {
  if (OnClick) OnClick();
}

void TButton::Command(WORD code) {
  if (code == BN_CLICKED) Click();
}

TCheckBox::TCheckBox(TForm& parent, const std::wstring& caption)
    : TControl(parent, L"BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP) {}

bool TCheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) {
  if (checked == Checked()) return;
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (OnClick) OnClick();
}

void TCheckBox::Command(WORD code) {
  // The box has already changed its state when the click arrives.
  if (code == BN_CLICKED && OnClick) OnClick();
}

TGroupBox::TGroupBox(TForm& parent, const std::wstring& caption)
    : TControl(parent, L"BUTTON", caption, BS_GROUPBOX) {}
