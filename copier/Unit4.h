#pragma once
// The add dialog of the destination editor: one folder typed, appended as the editor's last row.
#include "buttons.h"
#include "edits.h"
#include "form.h"

class TForm4 : public TForm {
public:
  TForm4();

  TEdit Edit1{*this};
  TButton Button1{*this, L"Добавить"};

  // Starts empty.
  void FormCreate();
  // A text starting with "/" goes into the editor and the dialog hides; otherwise it says why
  // and stays open with the text.
  void Button1Click();

private:
  void Layout();
};

extern TForm4* Form4;
