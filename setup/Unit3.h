#pragma once
// Setup's last page: the FTP server program's read-me, its start, rights and desktop
// shortcut, and the closing messages.
#include "buttons.h"
#include "edits.h"
#include "form.h"
#include "labels.h"

class TForm3 : public TForm {
public:
  TForm3();

  TLabel Label1{*this, L"Настройка FTP сервера"};
  TStaticText StaticText2{*this, L"Шаг 3"};
  TCheckBox CheckBox1{*this, L"Дать администраторские права FTP серверу "};
  TCheckBox CheckBox2{*this, L"Отправить ярлык на рабочий стол"};
  TButton Button2{*this, L"Запуск FTP сервера"};
  TLabel Label2{*this, L"Настройка FTP сервера"};
  TMemo Memo1{*this};  // the FTP server's read-me
  TButton Button3{*this, L"Отмена"};
  TButton Button1{*this, L"Далее "};

  // Loads the read-me of setup's own distribution; reports a missing one.
  void FormCreate();
  // Starts the installed FTP server program.
  void Button2Click();
  // "Далее ": the chosen steps for the FTP server program, the closing messages, the end.
  void Button1Click();
  void Button3Click();

private:
  void Layout();
};

extern TForm3* Form3;
