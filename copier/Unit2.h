#pragma once
// The copy options window: the five options of a copy run as check boxes, which the run reads
// directly, so what the window shows is what the next or the running run does.
#include "buttons.h"
#include "form.h"

class TForm2 : public TForm {
public:
  TForm2();

  TCheckBox CheckBox1{*this, L"Выключить комп после скачивания всех файлов"};
  TCheckBox CheckBox2{*this, L"Удалять исходные файлы после удачного копирования на сервер (Перенос файлов)"};
  TCheckBox CheckBox3{*this, L"Сообщать когда все скопируется"};
  TCheckBox CheckBox4{*this, L"После копирования всех файлов выйти из программы"};
  TCheckBox CheckBox5{*this, L"Свернуть в  Tray при запуске  копирования"};
  TButton Button1{*this, L"Старт  копирования"};
  TButton Button3{*this, L"Сохранить опции"};

  // The boxes from CopyOptions, once, at creation.
  void FormCreate();
  // The power-off rule: checking it unchecks "Сообщать когда все скопируется".
  void CheckBox1Click();
  // Starts a copy run unless one is under way.
  void Button1Click();
  // The five states into CopyOptions and ".option".
  void Button3Click();

private:
  void Layout();
};

extern TForm2* Form2;
