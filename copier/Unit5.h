#pragma once
// The change dialog of the destination editor: the text of the row it was opened for, edited.
#include "buttons.h"
#include "edits.h"
#include "form.h"

class TForm5 : public TForm {
public:
  TForm5();

  TEdit Edit1{*this};
  TButton Button1{*this, L"Сохранить"};
  // The number the editor gave the row this dialog changes (0: none).
  LPARAM EditedRow = 0;

  // Starts empty.
  void FormCreate();
  // A text that is not empty replaces the editor's row the dialog was opened for, which becomes
  // the selected one (or is appended, with none selected, when that row is gone), and the
  // dialog hides; an empty text does nothing.
  void Button1Click();

private:
  void Layout();
};

extern TForm5* Form5;
