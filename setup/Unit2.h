#pragma once
// Setup's second page: the installed copier's administrator rights, its Send-To entry and
// desktop shortcut, and the Send-To editor.
#include <string>

#include "buttons.h"
#include "form.h"
#include "labels.h"

class TForm2 : public TForm {
public:
  TForm2();

  TLabel Label1{*this, L"Настройка программы Vorlant"};
  TStaticText StaticText2{*this, L"Шаг 2"};
  TCheckBox CheckBox1{*this, L"Запускать эту программу от имени Администратора"};
  TCheckBox CheckBox2{*this, L"Добавить в контекстное меню файла в пункт \"Отправить\""};
  TCheckBox CheckBox3{*this, L"Отправить ярлык на рабочий стол"};
  TButton Button1{*this, L"Далее"};
  TButton Button2{*this, L"Отмена"};
  TButton Button3{*this, L"Редактор контекстного меню \"Отправить\""};

  // "Далее": the chosen steps for the installed copier, then page 3.
  void Button1Click();
  void Button2Click();
  // Starts the Send-To editor of setup's own distribution.
  void Button3Click();

private:
  void Layout();
};

extern TForm2* Form2;

// Has the elevation tool of setup's own distribution mark Program (a full path), with the short
// success line, and does not wait for it. False, after the missing-file message, when the tool
// is not there.
bool StartElevationTool(const std::wstring& program);
// Writes one of setup's shortcuts (no arguments) whole. False, after a message that names it
// and the reason, when it could not be written: the page stays and setup does not finish.
bool WriteSetupShortcut(const std::wstring& linkFile, const std::wstring& target);
