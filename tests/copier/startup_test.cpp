#include "Unit1Settings.h"
#include "copier_fixture.h"
#include "mysys.h"

namespace {
std::string Record(const TFtpConfigRecord& r) { return FtpConfigToBytes(r); }

TEST_F(CopierTest, StartsWithoutFilesOrArgument) {
  auto form = Start();
  EXPECT_EQ(form->Caption(), L"Vorlant    Vorlant");
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->Edit1.Text(), L"");
  EXPECT_EQ(form->Edit2.Text(), L"");
  EXPECT_EQ(form->ComboBox1.Text(), L"/");
  EXPECT_EQ(form->Edit4.Text(), L"");
  EXPECT_EQ(form->Edit5.Text(), L"");
  EXPECT_EQ(form->Edit6.Text(), L"");
  EXPECT_EQ(form->Edit6.PasswordChar(), L'*');
  EXPECT_TRUE(form->CheckBox2.Checked());
  EXPECT_TRUE(form->IdFTP1.Passive);
  EXPECT_EQ(FtpPassword, L"");
  EXPECT_EQ(FtpConfigPath, Setting(L".MyIni"));
  EXPECT_EQ(ProgramDir, dir.Path() + L"\\");
  EXPECT_EQ(CopyOptionsToBytes(CopyOptions), std::string(5, '\0'));
  EXPECT_TRUE(dialogs.asked.empty());
  SIZE client = form->ClientSize();
  EXPECT_EQ(client.cx, 1073);
  EXPECT_EQ(client.cy, 413);
}

TEST_F(CopierTest, LoadsDestinationsLastSourceAndOptions) {
  dir.File(L"Vorlant.path", "/upload\r\n/\xe7\xe0\xe3\xf0\xf3\xe7\xea\xe0\n\r\n");
  dir.File(L"Vorlant.iniInp", "D:\\photos|*.*\r\nsecond line");
  dir.File(L"Vorlant.option", std::string("\0\1\0\0\1", 5));
  auto form = Start();
  ASSERT_EQ(form->ComboBox1.Items().Count(), 3);
  EXPECT_EQ(form->ComboBox1.Items()[1], L"/загрузка");
  EXPECT_EQ(form->ComboBox1.Items()[2], L"");
  EXPECT_EQ(form->ComboBox1.Text(), L"/");
  EXPECT_EQ(PathList.Count(), 3);
  EXPECT_EQ(form->Edit1.Text(), L"D:\\photos");
  EXPECT_EQ(form->Edit2.Text(), L"*.*");
  EXPECT_TRUE(CopyOptions.DeleteSources);
  EXPECT_TRUE(CopyOptions.TrayOnStart);
  EXPECT_FALSE(CopyOptions.PowerOffAfterCopy);
}

TEST_F(CopierTest, SourceArgumentOverridesTheLastSource) {
  dir.File(L"Vorlant.iniInp", "D:\\old|old.txt");
  std::wstring photos = dir.Folder(L"photos");
  std::wstring report = dir.File(L"docs\\report.doc", "x");
  const struct {
    std::vector<std::wstring> arguments;
    std::wstring folder, file;
  } cases[] = {
      {{photos}, photos, L"*.*"},
      {{L"C:\\"}, L"C:\\", L"*.*"},  // a drive root keeps its backslash
      {{report}, dir.Path() + L"\\docs", L"report.doc"},
      {{L"C:\\report.doc"}, L"C:\\", L"report.doc"},  // need not exist
      {{L"Q:\\nothing\\here.txt", photos}, L"Q:\\nothing", L"here.txt"},  // only the first counts
      {{L""}, L"D:\\old", L"old.txt"},
  };
  for (const auto& c : cases) {
    auto form = Start(c.arguments);
    EXPECT_EQ(form->Edit1.Text(), c.folder) << c.arguments[0];
    EXPECT_EQ(form->Edit2.Text(), c.file) << c.arguments[0];
  }
}

TEST_F(CopierTest, ShowsTheStoredFtpSettings) {
  TFtpConfigRecord r;
  r.RemoteFolder = L"/upload";
  r.ServerAddress = L"127.0.0.1";
  r.LoginName = L"ftpuser";
  const TCipherKey& k = PasswordCipherKey;
  r.PasswordEnc = EncryptString("twelve chars", k.StartValue, k.Multiplier, k.Increment);
  r.PassiveMode = false;
  dir.File(L"Vorlant.MyIni", Record(r));
  auto form = Start();
  EXPECT_EQ(form->ComboBox1.Text(), L"/upload");
  EXPECT_EQ(form->Edit4.Text(), L"127.0.0.1");
  EXPECT_EQ(form->Edit5.Text(), L"ftpuser");
  EXPECT_EQ(FtpPassword, L"twelve chars");
  EXPECT_EQ(form->Edit6.Text(), L"************");  // the mask, never the password
  EXPECT_FALSE(form->CheckBox2.Checked());
  EXPECT_FALSE(form->IdFTP1.Passive);
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(CopierTest, EmptyMyIniCountsAsReadWithDefaults) {
  dir.File(L"Vorlant.MyIni", "");
  auto form = Start();
  EXPECT_EQ(form->ComboBox1.Text(), L"");  // replaces the "/"
  EXPECT_TRUE(form->CheckBox2.Checked());
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(CopierTest, AsksForThePasswordOfALoginWithoutOne) {
  TFtpConfigRecord r;
  r.LoginName = L"ftpuser";
  dir.File(L"Vorlant.MyIni", Record(r));

  dialogs.Answer(IDOK, L"typed");
  auto form = Start();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Password);
  EXPECT_EQ(dialogs.asked[0].caption, L"login:ftpuser");
  EXPECT_EQ(dialogs.asked[0].text, L"Введите пароль");
  EXPECT_FALSE(form->Visible());  // asked before the window shows
  EXPECT_EQ(FtpPassword, L"typed");
  EXPECT_EQ(form->Edit6.Text(), L"*****");

  dialogs.Answer(IDCANCEL, L"ignored");
  form = Start();
  EXPECT_EQ(FtpPassword, L"");
  EXPECT_EQ(form->Edit6.Text(), L"");
}

// Bytes past the end of a short file read as zeros, and a damaged one may hold them anywhere:
// a text ends at its first zero byte, so a login found there still gets its password question.
TEST_F(CopierTest, ZeroBytesEndTheTextsOfAShortOrDamagedMyIni) {
  std::string damaged = Record({L"/upload", L"host", L"ftpuser", "", true});
  damaged[0] = 12;  // "/upload" and five zero bytes
  damaged.replace(512, 9, std::string("\x0c" "ftp\0user", 9));  // a zero inside the login
  const struct {
    const char* name;
    std::string bytes;
    std::wstring folder, login;
  } cases[] = {
      {"ends inside the login", Record({L"/upload", L"host", L"ftpuser", "", true}).substr(0, 512 + 1 + 3),
       L"/upload", L"ftp"},
      {"ends after the login's length", Record({L"/upload", L"host", L"ftpuser", "", true}).substr(0, 512 + 1),
       L"/upload", L""},
      {"zeros inside the texts", damaged, L"/upload", L"ftp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.File(L"Vorlant.MyIni", c.bytes);
    dialogs.asked.clear();
    dialogs.Answer(IDOK, L"typed");
    auto form = Start();
    EXPECT_EQ(form->ComboBox1.Text(), c.folder);
    EXPECT_EQ(form->Edit4.Text(), L"host");
    EXPECT_EQ(form->Edit5.Text(), c.login);
    EXPECT_EQ(FtpConfig.LoginName, c.login);
    if (c.login.empty()) {
      EXPECT_TRUE(dialogs.asked.empty());
      EXPECT_EQ(FtpPassword, L"");
    } else {
      ASSERT_EQ(dialogs.asked.size(), 1u);
      EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Password);
      EXPECT_EQ(dialogs.asked[0].caption, L"login:" + c.login);
      EXPECT_EQ(FtpPassword, L"typed");
      EXPECT_EQ(form->Edit6.Text(), L"*****");
    }
    dialogs.answers.clear();
  }
}

TEST_F(CopierTest, UnreadableFilesAreSkippedOrReportedAndStartUpGoesOn) {
  dir.Folder(L"Vorlant.MyIni");  // exists, but does not open as a file: skipped silently
  dir.Folder(L"Vorlant.option");
  std::wstring pathFile = dir.File(L"Vorlant.path", "/upload\r\n");
  // Held open without sharing, so loading the destination list fails.
  HANDLE lock = CreateFileW(pathFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  dir.File(L"Vorlant.iniInp", "D:\\photos|*.*");
  auto form = Start({L"C:\\x.txt"});
  CloseHandle(lock);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Error);
  EXPECT_EQ(dialogs.asked[0].text.find(L"Cannot open file \"" + pathFile + L"\"."), 0u) << dialogs.asked[0].text;
  EXPECT_EQ(form->ComboBox1.Items().Count(), 0);
  // The steps after it still ran.
  EXPECT_EQ(form->Edit1.Text(), L"C:\\");
  EXPECT_EQ(form->Edit2.Text(), L"x.txt");
  EXPECT_EQ(form->ComboBox1.Text(), L"/");
  EXPECT_EQ(FtpConfigPath, Setting(L".MyIni"));
  EXPECT_TRUE(form->IdFTP1.Passive);
}

TEST_F(CopierTest, ClosingWhileIdleEndsAtOnce) {
  auto form = Start();
  SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(terminated, 1);
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(CopierTest, ClosingDuringARunAsksFirst) {
  auto form = Start();
  form->Show();
  CopyIdle = false;
  dialogs.Answer(IDCANCEL);
  SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(terminated, 0);
  EXPECT_TRUE(form->Visible());  // the close request neither closes nor hides it
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text, L"Идет копирование , Выходим из программы?");
  EXPECT_EQ(dialogs.asked[0].caption, L"Вопрос");
  EXPECT_EQ(dialogs.asked[0].owner, form->Handle());
  EXPECT_EQ(dialogs.asked[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2));

  dialogs.Answer(IDOK);
  SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(terminated, 1);
}

TEST_F(CopierTest, PassiveBoxSetsTheComponentsFlagOnEveryChange) {
  auto form = Start();
  form->CheckBox2.SetChecked(false);
  EXPECT_FALSE(form->IdFTP1.Passive);
  // A click of the user: the box toggles itself, then notifies its window.
  SendMessageW(form->CheckBox2.Handle(), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(form->CheckBox2.Handle()));
  EXPECT_TRUE(form->IdFTP1.Passive);
}

TEST_F(CopierTest, TwoProgramNamesInOneFolderKeepSeparateFiles) {
  TFtpConfigRecord a;
  a.ServerAddress = L"a.example";
  dir.File(L"A.MyIni", Record(a));
  dir.File(L"A.iniInp", "C:\\a|a.txt");
  auto formA = Start({}, L"A");
  EXPECT_EQ(formA->Caption(), L"Vorlant    A");
  EXPECT_EQ(formA->Edit4.Text(), L"a.example");
  formA->Edit4.SetText(L"changed");
  formA->ComboBox1.SetText(L"/only-a");
  formA->Button3Click();
  formA.reset();

  auto formB = Start({}, L"B");
  EXPECT_EQ(formB->Edit4.Text(), L"");
  EXPECT_EQ(formB->Edit1.Text(), L"");
  EXPECT_EQ(formB->ComboBox1.Items().Count(), 0);
  EXPECT_FALSE(FileExists(Setting(L".MyIni", L"B")));
  EXPECT_EQ(FtpConfigFromBytes(ReadFileBytes(Setting(L".MyIni", L"A"))).ServerAddress, L"changed");
  EXPECT_EQ(ReadFileBytes(Setting(L".path", L"A")), "/only-a\r\n");
}
}  // namespace
