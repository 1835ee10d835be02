#pragma once
// The Send-To editor's item editor: the name, target and parameters of one Send-To entry. The
// list window fills it and shows it without blocking itself; a save writes the entry's shortcut
// file, hides the editor and refills the list.
#include "buttons.h"
#include "edits.h"
#include "form.h"
#include "labels.h"
#include "opendialog.h"

class TForm3 : public TForm {
public:
  TForm3();

  TLabel Label1{*this, L"Название пункта меню"};
  TEdit Edit1{*this};
  TLabel Label2{*this, L"Файл запуска"};
  TEdit Edit2{*this};
  TButton SpeedButton1{*this, L"..."};
  TLabel Label3{*this, L"Параметры запуска"};
  TEdit Edit3{*this};
  TButton Button1{*this, L"Сохранить "};
  TButton Button2{*this, L"Отменить"};
  TOpenDialog OpenDialog1{*this};

  void FormCreate();
  // Picks the target with the open-file dialog.
  void SpeedButton1Click();
  // Writes the entry's shortcut file from the three fields.
  void Button1Click();
  // Hides the editor; nothing is written.
  void Button2Click();

private:
  void Layout();
};

extern TForm3* Form3;
