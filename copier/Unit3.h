#pragma once
// The destination-folder editor: the rows of ".path" to add, change, delete, reorder and
// save. Edits live only in its list until "Сохранить изменения".
#include "buttons.h"
#include "form.h"
#include "lists.h"
#include "menus.h"

class TForm3 : public TForm {
public:
  TForm3();

  TListBox ListBox1{*this};
  TButton Button1{*this, L"Добавить"};
  TButton Button2{*this, L"Удалить"};
  TButton Button3{*this, L"Сохранить изменения"};
  TButton Button4{*this, L"Изменить"};
  TPopupMenu PopupMenu1{*this};
  TMenuItem N1{L"Создать "};
  TMenuItem N2{L"Изменить"};
  TMenuItem N3{L"Удалить"};
  TButton Button5{*this, L"Вверх"};
  TButton Button6{*this, L"Вниз"};

  // Add: the add dialog, empty.
  void Button1Click();
  // Delete the selected row, without a question.
  void Button2Click();
  // Save: ".path", PathList and the main window's destination list get exactly the rows.
  void Button3Click();
  // Change: the change dialog with the selected row's text, for that row.
  void Button4Click();
  void N1Click();
  void N2Click();
  void N3Click();
  // Swap the selected row with the one above / below; the highlight stays where it was.
  // Without a neighbour the list error shows and nothing changes.
  void Button5Click();
  void Button6Click();

private:
  void Layout();
  void SwapWithNeighbour(int offset);

  // The last number given to a row the change dialog was opened for.
  LPARAM lastRowNumber_ = 0;
};

extern TForm3* Form3;

// Reloads the editor from ".path": PathList and the rows both hold the file's lines, or
// nothing when there is no file. A file that cannot be read raises with both left empty.
void FillPathEditor();
