#pragma once
// Combo box (an editable text with a drop-down list) and list box.
#include <functional>
#include <string>
#include <vector>

#include "control.h"

// The item texts of a combo box or list box.
class TItems {
public:
  TItems(HWND list, bool combo) : list_(list), combo_(combo) {}
  int Count() const;
  std::wstring operator[](int index) const;
  // Checked access: an index outside the list raises EListError "List index out of bounds (Index)".
  std::wstring Get(int index) const;
  // Replaces the text at Index; the item keeps its number, and the selected item stays the
  // selected one.
  void Put(int index, const std::wstring& text);
  void Add(const std::wstring& text);
  void Insert(int index, const std::wstring& text);
  void Delete(int index);
  // A combo box keeps its edit text.
  void Clear();
  // Appends Texts in order, or replaces every item with them, in one update of the window:
  // a shown list repaints once, not once an item.
  void AddStrings(const std::vector<std::wstring>& texts);
  void Assign(const std::vector<std::wstring>& texts);
  // Swaps the texts and numbers of two items, checked as Get; the selection stays where it is.
  void Exchange(int index1, int index2);

  // A number each item carries, 0 for an item just added; it goes with the item when others
  // are inserted or deleted before it. IndexOfData gives the first item carrying Value, or -1.
  LPARAM Data(int index) const;
  void SetData(int index, LPARAM value);
  int IndexOfData(LPARAM value) const;

private:
  // Adds Texts while the caller holds the repainting.
  void AddHeld(const std::vector<std::wstring>& texts);
  HWND list_;
  bool combo_;
};

class TComboBox : public TControl {
public:
  explicit TComboBox(TForm& parent);
  TItems Items() const { return TItems(Handle(), true); }
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The edit text changed by the user, or an item was chosen from the list.
  std::function<void()> OnChange;
  void Command(WORD code) override;
};

class TListBox : public TControl {
public:
  explicit TListBox(TForm& parent);
  TItems Items() const { return TItems(Handle(), false); }
  // The selected item, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The selection changed by the user.
  std::function<void()> OnClick;
  void Command(WORD code) override;
};
