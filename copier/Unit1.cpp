// The main window: creation, layout, start-up and exit.
#include "Unit1.h"

#include "Unit2.h"
#include "application.h"
#include "codepage.h"
#include "dialogs.h"
#include "exceptions.h"
#include "files.h"
#include "guard.h"
#include "mysys.h"
#include "program.h"

TForm1* Form1 = nullptr;
bool CopyIdle = true;
TFtpConfigRecord FtpConfig;
TCopyOptionsRecord CopyOptions;
std::wstring FtpConfigPath;
std::wstring FtpPassword;
TStringList FileList;
TStringList PathList;
std::wstring ProgramFileName;

namespace {
const wchar_t kDesignCaption[] = L"Vorlant";
constexpr int kClientWidth = 1073;
constexpr int kClientHeight = 413;
}  // namespace

TStartInfo TStartInfo::FromProcess() { return {ProgramFilePath(), CommandLineArguments()}; }

TForm1::TForm1(const TStartInfo& start) : TForm(kDesignCaption, kClientWidth, kClientHeight) {
  N1.Add(N2);
  N1.Add(N3);
  N1.Add(N4);
  N5.Add(N6);
  N5.Add(N10);
  N7.Add(N8);
  N7.Add(N9);
  MainMenu1.Add(N1);
  MainMenu1.Add(N5);
  MainMenu1.Add(N7);
  SetMenu(MainMenu1);
  N2.OnClick = [this] { N2Click(); };
  N3.OnClick = [this] { N3Click(); };
  N4.OnClick = [this] { N4Click(); };
  N10.OnClick = [this] { N10Click(); };
  N8.OnClick = [this] { N8Click(); };
  N9.OnClick = [this] { N9Click(); };
  SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
  SpeedButton3.OnClick = [this] { SpeedButton3Click(); };

  Edit6.SetPasswordChar(L'*');
  CheckBox2.SetChecked(true);
  Layout();

  CheckBox2.OnClick = [this] { CheckBox2Click(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button5.OnClick = [this] { Button5Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button4.OnClick = [this] { Button4Click(); };
  Button6.OnClick = [this] { Button6Click(); };
  N6.OnClick = [this] { N6Click(); };
  OnClose = [this] { ConfirmExit(); };

  IdFTP1.OnWorkBegin = [this](TWorkMode mode, int64_t countMax) { IdFTP1WorkBegin(mode, countMax); };
  IdFTP1.OnWork = [this](TWorkMode mode, int64_t count) { IdFTP1Work(mode, count); };
  IdFTP1.OnWorkEnd = [this](TWorkMode mode) { IdFTP1WorkEnd(mode); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  // A click on the tray icon brings this window to the front, whichever was active.
  JvTrayIcon1.SetMainWindow(Handle());
  JvTrayIcon1.OnClick = [this](TMouseButton) { JvTrayIcon1Click(); };

  FormCreate(start);
}

void TForm1::Layout() {
  // Source rows.
  Label1.SetBounds(12, 15, 120, 17);
  Edit1.SetBounds(136, 12, 520, 23);
  SpeedButton2.SetBounds(660, 12, 25, 23);
  Label2.SetBounds(12, 44, 120, 17);
  Edit2.SetBounds(136, 41, 520, 23);
  SpeedButton3.SetBounds(660, 41, 25, 23);
  Label17.SetBounds(704, 15, 170, 17);
  Label18.SetBounds(878, 15, 180, 17);
  Button5.SetBounds(704, 40, 357, 25);

  // The FTP frame: connection fields on the left, the log on the right, destination below.
  GroupBox1.SetBounds(8, 72, 1057, 218);
  StaticText2.SetBounds(20, 99, 140, 17);
  Edit4.SetBounds(164, 96, 200, 23);
  Label14.SetBounds(20, 128, 140, 17);
  Edit5.SetBounds(164, 125, 200, 23);
  Label4.SetBounds(20, 157, 140, 17);
  Edit6.SetBounds(164, 154, 200, 23);
  CheckBox2.SetBounds(164, 183, 200, 20);
  Memo1.SetBounds(380, 92, 673, 154);
  Button1.SetBounds(20, 216, 150, 25);
  Label5.SetBounds(20, 259, 140, 17);
  ComboBox1.SetBounds(164, 256, 500, 200);
  Button3.SetBounds(728, 254, 325, 25);

  // Progress of the current file and of the whole run.
  ProgressBar1.SetBounds(8, 300, 1057, 20);
  ProgressBar2.SetBounds(8, 328, 1057, 20);

  // Status row and the commands at the bottom.
  Label6.SetBounds(12, 362, 115, 17);
  Label7.SetBounds(128, 362, 90, 17);
  Label8.SetBounds(12, 386, 115, 17);
  Label9.SetBounds(128, 386, 90, 17);
  Label10.SetBounds(226, 362, 115, 17);
  Label11.SetBounds(342, 362, 90, 17);
  Label3.SetBounds(226, 386, 200, 17);
  Button4.SetBounds(569, 368, 160, 30);
  Button6.SetBounds(737, 368, 160, 30);
  Button2.SetBounds(905, 368, 160, 30);
}

void TForm1::FormCreate(const TStartInfo& start) {
  // The design texts carry no meaning.
  for (TControl* c : std::initializer_list<TControl*>{&Edit1, &Edit2, &Edit4, &Edit5, &Edit6, &Label7, &Label9,
                                                      &Label11, &Label18})
    c->SetText(L"");
  ComboBox1.SetText(L"/");
  Memo1.Lines().Clear();

  PathList.Clear();

  // The program's folder, from the program file this window starts for.
  ProgramFileName = start.ProgramPath;
  InitProgramDir(ProgramFileName);

  SetCaption(std::wstring(kDesignCaption) + L"    " + ExtractBaseName(ProgramFileName));

  // A file that cannot be read is reported; the steps after it still run, since the
  // window needs the FTP settings and lists they set up.
  RunGuarded([this] {
    std::wstring pathFile = SettingsFilePath(L".path");
    if (!IsExistingFile(pathFile)) return;
    PathList.LoadFromFile(pathFile);
    ComboBox1.Items().AddStrings(PathList.Strings());
  });
  RunGuarded([this] {
    std::wstring folder, file;
    if (ReadPipeLineFile(SettingsFilePath(L".iniInp"), folder, file)) {
      Edit1.SetText(folder);
      Edit2.SetText(file);
    }
  });

  CopyOptions = ReadCopyOptionsFile(SettingsFilePath(L".option"));

  FileList.Clear();

  if (!start.Arguments.empty() && !start.Arguments[0].empty()) ApplySourceArgument(start.Arguments[0]);

  FtpConfigPath = SettingsFilePath(L".MyIni");
  FtpPassword.clear();
  if (ReadFtpConfigFile(FtpConfigPath, FtpConfig)) {
    ComboBox1.SetText(FtpConfig.RemoteFolder);
    Edit4.SetText(FtpConfig.ServerAddress);
    Edit5.SetText(FtpConfig.LoginName);
    CheckBox2.SetChecked(FtpConfig.PassiveMode);
    if (!FtpConfig.PasswordEnc.empty()) {
      const TCipherKey& k = PasswordCipherKey;
      FtpPassword = Cp1251ToWide(DecryptString(FtpConfig.PasswordEnc, k.StartValue, k.Multiplier, k.Increment));
    } else if (!FtpConfig.LoginName.empty()) {
      FtpPassword = AskPassword(Handle(), L"login:" + FtpConfig.LoginName, L"Введите пароль");
    }
    Edit6.SetText(std::wstring(FtpPassword.size(), L'*'));
  }

  IdFTP1.Passive = CheckBox2.Checked();
}

void TForm1::ApplySourceArgument(const std::wstring& given) {
  // Long names: a path given by its 8.3 short name would be sent under that name, and a name
  // part such as "FILE~1.TXT" would match no listed file.
  const std::wstring argument = LongPathName(given);
  exactSourceName_.clear();
  if (IsExistingFolder(argument)) {
    Edit1.SetText(argument);
    Edit2.SetText(L"*.*");
    return;
  }
  // A file, or a path that names nothing: folder part and name part. The folder part keeps
  // its "\" only after a drive's ":" or another "\" (C:\ for C:\x.txt).
  std::wstring folder = ExtractFilePath(argument);
  if (folder.size() >= 2 && folder.back() == L'\\' && folder[folder.size() - 2] != L':' &&
      folder[folder.size() - 2] != L'\\')
    folder.pop_back();
  Edit1.SetText(folder);
  Edit2.SetText(ExtractFileName(argument));
  // A name with wildcards names no one file: it stays a mask.
  if (Edit2.Text().find_first_of(L"*?") == std::wstring::npos) exactSourceName_ = Edit2.Text();
}

void TForm1::ConfirmExit() {
  if (CopyIdle) {
    Application.Terminate();
    return;
  }
  int answer = ShowMessageBox(Handle(), L"Идет копирование , Выходим из программы?", L"Вопрос",
                              MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
  if (answer != IDOK) return;
  AbortStoreForExit();
  Application.Terminate();
}

void TForm1::AbortStoreForExit() {
  if (storing_.empty()) return;
  AddLogLine(L": Копирование прервано, файл не докопирован : " + storing_);
  // The program ends either way: an error of the abort changes nothing.
  try {
    IdFTP1.Abort();
  } catch (const std::exception&) {
  }
}

void TForm1::CheckBox2Click() { IdFTP1.Passive = CheckBox2.Checked(); }

void TForm1::Button6Click() {
  if (Form2) Form2->Show();
}
