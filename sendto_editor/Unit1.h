#pragma once
// The Send-To editor's list window: the shortcut files of the user's Send-To folder by name, the
// target, parameters and icon of the selected one, and the commands of the list's context menu.
// Every command reads the Send-To folder afresh and works directly on its files.
#include <string>

#include "form.h"
#include "image.h"
#include "labels.h"
#include "lists.h"
#include "menus.h"

class TForm1 : public TForm {
public:
  // Sets Form1 to this window before its creation fills the list.
  TForm1();

  // The list is the one control that takes the focus.
  TStaticText StaticText7{*this, L"Редактор контекстного меню файла (пункт \"Отправить\")"};
  TStaticText StaticText8{*this, L"(В проводнике встать на файл и нажать правую кнопку  мыши)"};
  TStaticText StaticText6{*this, L"Действуйте правой кнопкой мыши"};
  TListBox ListBox1{*this};
  TStaticText StaticText1{*this, L"Запускающий файл"};
  TStaticText StaticText3{*this, L"StaticText3"};  // the selected entry's target
  TStaticText StaticText2{*this, L"Параметры запуска"};
  TStaticText StaticText4{*this, L"StaticText4"};  // its parameters
  TStaticText StaticText5{*this, L"Иконка"};
  TImage Image4{*this};  // the target's icon

  TPopupMenu PopupMenu1{*this};
  TMenuItem MenuItem1{L"Удалить"};
  TMenuItem MenuItem2{L"Изменить"};
  TMenuItem MenuItem3{L"Создать"};
  TMenuItem MenuItem4{L"-"};
  TMenuItem MenuItem5{L"Запустить"};

  void FormCreate();
  // The details of the selected entry.
  void ListBox1Click();
  // "Удалить": asks, then deletes the selected entry's file and refills the list.
  void MenuItem1Click();
  // "Изменить": the selected entry into the item editor.
  void MenuItem2Click();
  // "Создать": the item editor with empty fields.
  void MenuItem3Click();
  // "Запустить": the shell opens the selected entry's shortcut file.
  void MenuItem5Click();

private:
  void Layout();
  // The shortcut file of the selected entry, rebuilt from its name; empty when none is selected.
  std::wstring SelectedItemPath() const;
};

extern TForm1* Form1;

// The shortcut file the item editor is changing; empty while it creates a new entry.
extern std::wstring EditedItemPath;

// Empties the details and fills the list anew with the base names of the Send-To folder's
// "*.lnk" files, in the order of the file search.
void FillSendToList();
