#pragma once
// Main menu, popup menu and their items. Items are fields of the form like any control:
// a menu item with items of its own becomes a drop-down menu.
#include <windows.h>

#include <functional>
#include <string>

class TForm;

class TMenuItem {
public:
  explicit TMenuItem(const std::wstring& caption);
  ~TMenuItem();
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::wstring Caption() const { return caption_; }
  // Appends Item to this item's own drop-down menu.
  void Add(TMenuItem& item);
  void Click();
  std::function<void()> OnClick;

  // The item at Position of one of our menus, or null.
  static TMenuItem* FromMenu(HMENU menu, int position);

private:
  friend class TMainMenu;
  friend class TPopupMenu;
  // Puts this item at the end of Menu, with its drop-down menu when it has one.
  void AppendTo(HMENU menu);
  HMENU SubMenu();

  std::wstring caption_;
  HMENU subMenu_ = nullptr;
  HMENU parent_ = nullptr;  // the menu that holds this item
};

class TMainMenu {
public:
  TMainMenu();
  ~TMainMenu();
  TMainMenu(const TMainMenu&) = delete;
  TMainMenu& operator=(const TMainMenu&) = delete;
  HMENU Handle() const { return menu_; }
  void Add(TMenuItem& item);

private:
  HMENU menu_;
};

class TPopupMenu {
public:
  explicit TPopupMenu(TForm& owner);
  ~TPopupMenu();
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;
  HMENU Handle() const { return menu_; }
  void Add(TMenuItem& item);
  // Opens the menu at a point on the screen; the chosen item's click runs through the form.
  void Popup(int x, int y);

private:
  TForm& owner_;
  HMENU menu_;
};
