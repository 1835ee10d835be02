#include "menus.h"

#include "form.h"

namespace {
// Items notify by position (WM_MENUCOMMAND), so the object rides in the item data and no
// table of command identifiers is needed.
void NotifyByPosition(HMENU menu) {
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_STYLE;
  info.dwStyle = MNS_NOTIFYBYPOS;
  SetMenuInfo(menu, &info);
}

HMENU NewPopup() {
  HMENU menu = CreatePopupMenu();
  NotifyByPosition(menu);
  return menu;
}
}  // namespace

TMenuItem::TMenuItem(const std::wstring& caption) : caption_(caption) {}

TMenuItem::~TMenuItem() {
  // A drop-down menu still attached goes with its parent menu.
  if (subMenu_ && !parent_) DestroyMenu(subMenu_);
}

HMENU TMenuItem::SubMenu() {
  if (!subMenu_) {
    subMenu_ = NewPopup();
    if (parent_) {
      for (int i = 0, n = GetMenuItemCount(parent_); i < n; ++i) {
        if (FromMenu(parent_, i) != this) continue;
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_SUBMENU;
        info.hSubMenu = subMenu_;
        SetMenuItemInfoW(parent_, static_cast<UINT>(i), TRUE, &info);
      }
    }
  }
  return subMenu_;
}

void TMenuItem::Add(TMenuItem& item) { item.AppendTo(SubMenu()); }

void TMenuItem::AppendTo(HMENU menu) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_DATA | MIIM_FTYPE | (subMenu_ ? MIIM_SUBMENU : 0);
  // A caption of one "-" is a separator line.
  info.fType = caption_ == L"-" ? MFT_SEPARATOR : MFT_STRING;
  info.dwTypeData = caption_.data();
  info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  info.hSubMenu = subMenu_;
  InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
  parent_ = menu;
}

void TMenuItem::Click() {
  if (OnClick) OnClick();
}

TMenuItem* TMenuItem::FromMenu(HMENU menu, int position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return nullptr;
  return reinterpret_cast<TMenuItem*>(info.dwItemData);
}

TMainMenu::TMainMenu() : menu_(CreateMenu()) { NotifyByPosition(menu_); }

TMainMenu::~TMainMenu() {
  // A menu attached to a window is destroyed with it.
  if (!IsMenu(menu_)) return;
  DestroyMenu(menu_);
}

void TMainMenu::Add(TMenuItem& item) { item.AppendTo(menu_); }

TPopupMenu::TPopupMenu(TForm& owner) : owner_(owner), menu_(NewPopup()) {}
TPopupMenu::~TPopupMenu() { DestroyMenu(menu_); }

void TPopupMenu::Add(TMenuItem& item) { item.AppendTo(menu_); }

void TPopupMenu::Popup(int x, int y) {
  SetForegroundWindow(owner_.Handle());
  TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, owner_.Handle(), nullptr);
  // Lets the menu close properly when the user clicks elsewhere (TrackPopupMenu's remarks).
  PostMessageW(owner_.Handle(), WM_NULL, 0, 0);
}
