#pragma once
// The server search window: the range of last address numbers that the connection test
// scans when the typed server does not answer.
#include <string>

#include "buttons.h"
#include "edits.h"
#include "form.h"
#include "labels.h"

class TForm7 : public TForm {
public:
  TForm7();

  TStaticText StaticText5{*this, L"Поиск от "};
  TEdit Edit1{*this};
  TStaticText StaticText6{*this, L"Поиск до"};
  TEdit Edit2{*this};
  TStaticText StaticText1{*this, L"Поиск FTP сервера будет  от "};
  TStaticText StaticText2{*this, L""};  // the range's first address
  TStaticText StaticText3{*this, L"До"};
  TStaticText StaticText4{*this, L""};  // the range's last address
  TButton Button1{*this, L"Поиск"};
  TButton Button2{*this, L"Отмена"};

  void FormCreate();
  // The red previews follow the fields, the program's own changes included.
  void Edit1Change();
  void Edit2Change();
  // "Поиск": saves the range as typed and lets the waiting test scan.
  void Button1Click();
  // "Отмена", and every other way of closing the window.
  void Button2Click();

private:
  void Layout();
};

extern TForm7* Form7;
// The first three fields of the typed server address, each followed by ".".
extern std::wstring SearchPrefix;
