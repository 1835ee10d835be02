#pragma once
// The copier's main window and the state its unit shares with the other windows.
#include <string>
#include <vector>

#include "Unit1Settings.h"
#include "buttons.h"
#include "edits.h"
#include "form.h"
#include "ftpclient.h"
#include "image.h"
#include "labels.h"
#include "lists.h"
#include "menus.h"
#include "opendialog.h"
#include "progressbar.h"
#include "stringlist.h"
#include "timer.h"

// Where the main window starts from: the program file and its command-line arguments.
struct TStartInfo {
  std::wstring ProgramPath;
  std::vector<std::wstring> Arguments;
  // The running process's own.
  static TStartInfo FromProcess();
};

class TForm1 : public TForm {
public:
  explicit TForm1(const TStartInfo& start);

  // Controls in tab order.
  TLabel Label1{*this, L"Исходящая папка"};
  TEdit Edit1{*this};
  TButton SpeedButton2{*this, L"..."};
  TLabel Label2{*this, L"Исходящий файл"};
  TEdit Edit2{*this};
  TButton SpeedButton3{*this, L"..."};
  TLabel Label17{*this, L"размер исходящих файлов"};
  TLabel Label18{*this, L""};
  TButton Button5{*this, L"Сохранить параметры исходящих  файлов"};
  TGroupBox GroupBox1{*this, L"FTP"};
  TStaticText StaticText2{*this, L"IP Адрес FTP сервера"};
  TEdit Edit4{*this};
  TLabel Label14{*this, L"login"};
  TEdit Edit5{*this};
  TLabel Label4{*this, L"Пароль"};
  TEdit Edit6{*this};
  TCheckBox CheckBox2{*this, L"Пассивный режим"};
  TMemo Memo1{*this};
  TButton Button1{*this, L"Проверка связи"};
  TLabel Label5{*this, L"Папка назначения"};
  TComboBox ComboBox1{*this};
  TButton Button3{*this, L"Сохранить параметры FTP сервера"};
  TProgressBar ProgressBar1{*this};
  TProgressBar ProgressBar2{*this};
  TLabel Label6{*this, L"Средняя скорость"};
  TLabel Label7{*this, L""};
  TLabel Label8{*this, L"Прошло времени"};
  TLabel Label9{*this, L""};
  TLabel Label10{*this, L"Осталось времени"};
  TLabel Label11{*this, L""};
  TButton Button4{*this, L"Свернуть в tray"};
  TButton Button6{*this, L"Опции копирования"};
  TButton Button2{*this, L"Старт копирования"};
  TLabel Label3{*this, L""};

  TMainMenu MainMenu1;
  TMenuItem N1{L"Система"};
  TMenuItem N2{L"Запускать   эту программу от  имени администратора"};
  TMenuItem N3{L"Добавить в пункт \"Отправить\" "};
  TMenuItem N4{L"Отправить ярлык на рабочий стол"};
  TMenuItem N5{L"Сервис"};
  TMenuItem N6{L"Редактор Папок назначения"};
  TMenuItem N10{L"Редактор контекстного меню файла (пункт \"Отправить\")"};
  TMenuItem N7{L"Помощь"};
  TMenuItem N8{L"О программе"};
  TMenuItem N9{L"Помощь"};
  TOpenDialog OpenDialog1{*this};
  TTimer Timer1{*this, 1000};

  // The FTP client; passive off when created, then it follows "Пассивный режим".
  TFtpClient IdFTP1;

  // Start-up: runs once, inside the creation of the window.
  void FormCreate(const TStartInfo& start);
  // The window-close request.
  void ConfirmExit();
  void CheckBox2Click();
  void Button3Click();
  void Button5Click();

  // FTP routines of the copy run, over IdFTP1.
  // A fresh connection to Address, logged in; an open one is aborted and quit first.
  bool ConnectFtpHost(const std::wstring& address);
  // Makes and enters Folder's levels one by one from the root, then returns to the root.
  // A refused folder change raises; a refused make is ignored.
  void ForceRemoteDirs(const std::wstring& folder);
  // Stores LocalFile as RemotePath (rooted, ending in the file's name), after making its
  // folders; connects first when not connected. False when the store failed.
  bool UploadFile(const std::wstring& localFile, const std::wstring& remotePath);

  // The window's FTP fields into FtpConfig and FtpPassword; nothing goes to disk.
  void ReadFtpSettingsFromForm();
  // Asks about the password, writes ".MyIni" at Path and adds the destination to ".path".
  void SaveFtpSettings(const std::wstring& path);

private:
  void Layout();
  // The run after its checks; Current names what was being sent when an error escapes.
  void RunCopy(std::wstring& current);
  // Timer off, idle again, start button usable: how every run that is not ended stops.
  void StopRun();
  // Memo1 gets the log stamp followed by Text.
  void AddLogLine(const std::wstring& text);
  void ApplySourceArgument(const std::wstring& argument);
};

extern TForm1* Form1;

// Exactly one leading "/"; the empty text and "/" only give "/". The rest stays as written.
std::wstring MakeRootedPath(const std::wstring& remoteText);
// Without every trailing "/".
std::wstring ExcludeTrailingSlash(const std::wstring& remoteText);

// False while a copy run is active; a close request then asks first.
extern bool CopyIdle;
extern TFtpConfigRecord FtpConfig;
extern TCopyOptionsRecord CopyOptions;
extern std::wstring FtpConfigPath;
extern std::wstring FtpPassword;  // plain; never written to disk in this form
extern TStringList FileList;
extern TStringList PathList;
// The running program file, whose base name names the settings files.
extern std::wstring ProgramFileName;
