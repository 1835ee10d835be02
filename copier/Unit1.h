#pragma once
// The copier's main window and the state its unit shares with the other windows.
#include <cstdint>
#include <optional>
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
#include "mysys.h"
#include "opendialog.h"
#include "progressbar.h"
#include "stringlist.h"
#include "timer.h"
#include "trayicon.h"

// Where the main window starts from: the program file and its command-line arguments.
struct TStartInfo {
  std::wstring ProgramPath;
  std::vector<std::wstring> Arguments;
  // The running process's own.
  static TStartInfo FromProcess();
};

// The server a connection goes to and whom it logs in as.
struct TFtpLogin {
  std::wstring Address;
  std::wstring LoginName;
  std::wstring Password;
};
// What the settings hold now: FtpConfig's address and login name, FtpPassword.
TFtpLogin SettingsLogin();

// What closing the FTP connection does with an error: the copy run and each new connection
// let it pass to their caller; the connection test, done with the server, ignores it.
enum class TCloseErrors { Pass, Ignore };

class TForm1 : public TForm {
public:
  explicit TForm1(const TStartInfo& start);

  TLabel Label1{*this, L"Исходящая папка"};
  TEdit Edit1{*this};
  TButton SpeedButton2{*this, L"..."};
  TLabel Label2{*this, L"Исходящий файл"};
  TEdit Edit2{*this};
  TButton SpeedButton3{*this, L"..."};
  TLabel Label17{*this, L"размер исходящих файлов"};
  TLabel Label18{*this, L""};  // the run's total size
  TButton Button5{*this, L"Сохранить параметры исходящих  файлов"};
  TGroupBox GroupBox1{*this, L"FTP"};
  TStaticText StaticText2{*this, L"IP Адрес FTP сервера"};
  TEdit Edit4{*this};
  TLabel Label14{*this, L"login"};
  TEdit Edit5{*this};
  TLabel Label4{*this, L"Пароль"};
  TEdit Edit6{*this};
  TCheckBox CheckBox2{*this, L"Пассивный режим"};
  TMemo Memo1{*this};  // the log
  TButton Button1{*this, L"Проверка связи"};
  TLabel Label5{*this, L"Папка назначения"};
  TComboBox ComboBox1{*this};
  TButton Button3{*this, L"Сохранить параметры FTP сервера"};
  TProgressBar ProgressBar1{*this};  // the current file
  TProgressBar ProgressBar2{*this};  // the whole run
  TLabel Label6{*this, L"Средняя скорость"};
  TLabel Label7{*this, L""};  // the average speed
  TLabel Label8{*this, L"Прошло времени"};
  TLabel Label9{*this, L""};  // the elapsed time
  TLabel Label10{*this, L"Осталось времени"};
  TLabel Label11{*this, L""};  // the remaining time
  TButton Button4{*this, L"Свернуть в tray"};
  TButton Button6{*this, L"Опции копирования"};
  TButton Button2{*this, L"Старт копирования"};
  TLabel Label3{*this, L""};  // nothing writes to it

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
  // Inactive and without a picture until something hides the window into the tray.
  TTrayIcon JvTrayIcon1;

  // Start-up: runs once, inside the creation of the window.
  void FormCreate(const TStartInfo& start);
  // The window-close request.
  void ConfirmExit();
  // Before the program ends in the middle of a store: the store is aborted, so that the server
  // sees a failed transfer and not a whole file, and the log says so.
  void AbortStoreForExit();
  void CheckBox2Click();
  void Button3Click();
  void Button5Click();
  void Button6Click();
  // The copy run.
  void Button2Click();
  // The connection test "Проверка связи" and the server search.
  void Button1Click();
  // One attempt to connect and log in at Address while the window is hidden in the tray, with
  // the test's own limits; on success the connection is left open for the caller.
  bool ProbeFtpAddress(const std::wstring& address);

  // Progress of a run: the FTP client's work events and the once-a-second display.
  void IdFTP1WorkBegin(TWorkMode mode, int64_t countMax);
  void IdFTP1Work(TWorkMode mode, int64_t count);
  void IdFTP1WorkEnd(TWorkMode mode);
  void Timer1Timer();
  // One of the tray pictures "ICON0".."ICON6" of the program's own module into the tray icon.
  void LoadTrayIcon(const std::wstring& name);
  // Hides the program's windows into the tray; when the shell takes no icon they come back,
  // so the window is never left hidden with nothing to click.
  void HideIntoTray();
  void Button4Click();
  void JvTrayIcon1Click();

  // The main menu's commands and the source pickers.
  void N2Click();
  void N3Click();
  void N4Click();
  // "Редактор Папок назначения": the destination editor, reloaded from ".path".
  void N6Click();
  void N10Click();
  void N8Click();
  void N9Click();
  void SpeedButton2Click();
  void SpeedButton3Click();

  // FTP routines of the copy run, over IdFTP1.
  // A fresh connection to Address, logged in, with the run's limits; an open one is aborted
  // and quit first.
  bool ConnectFtpHost(const std::wstring& address);
  // The run's limits on IdFTP1, for every connection it makes or takes over.
  void UseCopyRunLimits();
  // Aborts and quits an open connection, then connects to Address and logs in with Login's
  // name and password; false when that fails. Errors of closing the old connection go out.
  bool FreshConnection(const std::wstring& address, const TFtpLogin& login = SettingsLogin());
  // The server and login of the run under way, as it started: a test of another server or a
  // save of the settings during the run applies to the next run. Outside a run, the settings.
  TFtpLogin RunLogin() const { return runLogin_ ? *runLogin_ : SettingsLogin(); }
  // True from a click on "Старт копирования" until that run has ended: a second start meanwhile
  // would run inside the first and send every file again.
  bool RunGoing() const { return runGoing_; }
  // Aborts, then quits, the connection IdFTP1 holds, if it holds one ("ABOR" and "QUIT", no
  // reply awaited). Errors of either go out or are dropped, as the caller says.
  void CloseFtpConnection(TCloseErrors errors);
  // Makes and enters Folder's levels one by one from the root, then returns to the root.
  // A refused folder change raises; a refused make is ignored.
  void ForceRemoteDirs(const std::wstring& folder);
  // Stores LocalFile as RemotePath (rooted, ending in the file's name), after making its
  // folders; connects first when not connected. False when the store failed; Source (when
  // given) tells what of the file a finished store read and sent.
  bool UploadFile(const std::wstring& localFile, const std::wstring& remotePath, TStoreSource* source = nullptr);

  // The window's FTP fields into FtpConfig and FtpPassword; nothing goes to disk.
  void ReadFtpSettingsFromForm();
  // Asks about the password, writes ".MyIni" at Path and adds the destination to ".path"; a
  // ".path" that cannot be written raises. False when something asked was not saved: a text
  // that cannot be stored exactly (nothing is written) or ".MyIni" (".path" is still brought up
  // to date); the user was told. True after Cancel as after a save.
  bool SaveFtpSettings(const std::wstring& path);

private:
  void Layout();
  // The run after its checks; Current names what was being sent when an error escapes.
  void RunCopy(std::wstring& current);
  // Timer off, idle again, start button usable: how every run that is not ended stops.
  void StopRun();
  // Memo1 gets the log stamp followed by Text.
  void AddLogLine(const std::wstring& text);
  void ApplySourceArgument(const std::wstring& argument);
  // Lists the run's files into FileList; false, with the folder and the system's reason, when
  // a folder of the source could not be listed.
  bool ListSourceFiles(const std::wstring& listedFolder, bool wholeTree, TListFailure& failure);

  // The name that the command line or the file picker put into Edit2: while Edit2 still shows
  // it, the run sends that one file, whatever characters its name holds ("[", "]"); what the
  // user types there is a mask.
  std::wstring exactSourceName_;
  std::optional<TFtpLogin> runLogin_;
  bool runGoing_ = false;
  // The local file whose store is under way, empty between stores: what an end of the program
  // in the middle of it must abort.
  std::wstring storing_;
};

extern TForm1* Form1;

// What the search window tells the connection test that waits for it.
enum class TSearchState : int32_t {
  Waiting,    // the window is open
  Cancelled,  // "Отмена", or the window closed in another way
  Scan,       // "Поиск"
};
extern TSearchState SearchState;

// The copy run's limit on the network, in milliseconds: a connect that takes longer, or a wait
// in which no byte moves for that long, fails as a dropped connection does. Set on IdFTP1 at
// every connect the run makes; the connection test has limits of its own for its attempts.
extern unsigned CopyIdleLimitMs;

// The limits of one attempt of the connection test and the server search, chosen for a LAN.
// Only the connect is short: a host that is on answers it within milliseconds, one that is off
// never does, and a scan meets mostly such hosts: 254 of them at 0.75 s take about three and a
// half minutes. A host that took the connection on port 21 is the one looked for, and a range
// holds few of them: the connect, its greeting and the login get one deadline together, however
// the server spreads its bytes, long enough for a server that looks up the caller's name before
// it greets (5 s and more where the name server does not answer, 10 to 30 s with reverse or
// ident lookups) and then takes a few seconds more for the login.
inline constexpr unsigned ProbeConnectLimitMs = 750;
extern unsigned ProbeLoginLimitMs;  // 40 s

// Makes Folder on the server level by level from the root ("MKD" errors ignored, "CWD" errors
// raised) and leaves the server's current folder at "/".
void ForceRemoteDirsOn(TFtpClient& ftp, const std::wstring& folder);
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

// Progress counters of the copy run, in bytes; 64-bit, so files over 2 GiB show right values.
extern int64_t TotalBytes;       // listed sizes of the run's files
extern int64_t CurrentFileSize;  // listed size of the file being sent
extern int64_t DoneBeforeBytes;  // listed sizes of the files whose transfer has ended
extern int64_t DoneBytes;        // DoneBeforeBytes + what the current transfer has sent
extern double StartTime;         // time of day the uploads began, a fraction of a day
extern double IconStep;          // TotalBytes / 6: bytes per step of the tray picture
extern int LastIconIndex;        // the tray picture last chosen

// The time of day now, as a fraction of a day without a date.
double TimeOfDay();

// What one tick of the display shows, worked out from the counters alone.
struct TTickInput {
  double Elapsed = 0;  // now - StartTime, fraction of a day; negative after midnight
  int64_t DoneBytes = 0;
  int64_t TotalBytes = 0;
  double IconStep = 0;
  int LastIconIndex = 0;
};
struct TTickDisplay {
  std::wstring ElapsedText;
  std::wstring SpeedText;
  std::wstring RemainingText;
  int64_t Secs = 0;            // whole seconds the speed divides by, at least 1
  int64_t Speed = 0;           // kB/Sec
  int64_t RemainingSecs = 0;
  int IconIndex = 0;           // the new LastIconIndex
  bool LoadIcon = false;       // the picture "ICON" + IconIndex is to be loaded
};
TTickDisplay ComputeTick(const TTickInput& in);
