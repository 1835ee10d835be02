#pragma once
// Setup's first page: install folder and program name; start-up, the installation record and
// the install step. Also the exit question that every page asks, and the pages' heading.
#include <string>

#include "buttons.h"
#include "edits.h"
#include "form.h"
#include "labels.h"

// The installation record under the local machine: "Path" (the folder as typed) and "Name".
extern const wchar_t InstallKey[];

class TForm1 : public TForm {
public:
  // ProgramPath: setup's own program file; its folder holds the distribution's "Files".
  explicit TForm1(const std::wstring& programPath);

  TLabel Label1{*this, L"Инсталляция программы Vorlant"};
  TStaticText StaticText2{*this, L"Шаг 1"};
  TStaticText StaticText1{*this, L"Папка установки программы"};
  TEdit Edit1{*this};
  TButton SpeedButton1{*this, L"..."};
  TStaticText StaticText4{*this, L"Можно в одну папку инсталировать программу с разными именами файлов"};
  TStaticText StaticText3{*this, L"Имя файла программы"};
  TEdit Edit2{*this};
  TStaticText StaticText5{*this, L"Это имя будет в контекстном меню фала в пункте \"Отправить\"  Например "
                                 L"\"На ноутбук\" или \"Зоряне Ветловой\""};
  TButton Button1{*this, L"Далее"};
  TButton Button2{*this, L"Отмена"};
  TButton Button3{*this, L"Шаг3 - Инсталляция FTP сервера"};

  // Start-up: the self-check of setup's own layer value, then the fields' defaults and record.
  void FormCreate(const std::wstring& programPath);
  // The window-close request: the exit question; the page never closes by itself.
  void ConfirmExit();
  void SpeedButton1Click();
  // "Далее": records, installs and moves on to page 2.
  void Button1Click();
  void Button2Click();
  // Straight to page 3, nothing installed.
  void Button3Click();

  // The install folder with "\" between its levels (a "/" typed counts as one, as the platform
  // takes it) and exactly one trailing backslash (empty when the field is), and the program
  // name as typed: read anew at every use, by every page.
  std::wstring InstallDir() const;
  std::wstring InstallName() const;

private:
  void Layout();
  // Setup's own program file; its folder holds the distribution's "Files".
  std::wstring ProgramPath;
  // True when the self-check has ended the program.
  bool SelfCheck(const std::wstring& programPath);
};

extern TForm1* Form1;

// "Выйти из программы?": OK ends the program, Cancel leaves everything as it was.
void AskExitQuestion();
// The heading of every page: its title, and beside it the step number, large and red.
void SetPageHeading(TLabel& title, TStaticText& step);
