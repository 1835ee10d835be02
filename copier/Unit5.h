#pragma once
// The change dialog of the destination editor: the selected row's text, edited.
#include "buttons.h"
#include "edits.h"
#include "form.h"

class TForm5 : public TForm {
public:
  TForm5();

  TEdit Edit1{*this};
  TButton Button1{*this, L"Сохранить"};

  // Starts empty.
  void FormCreate();
  // A text that is not empty replaces the row selected in the editor now (or is appended when
  // none is) and the dialog hides; an empty text does nothing.
  void Button1Click();

private:
  void Layout();
};

extern TForm5* Form5;
