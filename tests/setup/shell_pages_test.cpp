// The pages' steps that write shortcuts, with the Send-To and desktop folders pointed at
// folders of the test, and the default folder without a program files folder.
#include "mylnk.h"
#include "mysys.h"
#include "setup_fixture.h"
#include "shellfolder_values.h"
#include "syserror.h"

namespace {
class ShellPagesTest : public SetupTest {
protected:
  void SetUp() override {
    sendTo = dir.Folder(L"SendTo") + L"\\";
    desktop = dir.Folder(L"Desktop") + L"\\";
    ShellFolderValues::SetText(kSendTo, REG_SZ, sendTo);
    ShellFolderValues::PointDesktopsAt(desktop, dir.Folder(L"Common Desktop"));
  }

  static TShortcutInfo Link(const std::wstring& linkFile) {
    TShortcutInfo info{};
    linkFile.copy(info.LinkFile, 512);
    GetShortcutInfo(info);
    return info;
  }

  ShellFolderValues saved;
  std::wstring sendTo, desktop;
};

TEST_F(ShellPagesTest, Page2MarksTheInstalledCopierAndWritesItsShortcuts) {
  Start();
  const std::wstring installDir = dir.Path() + L"\\Program Files\\X\\";
  ShowPage1(installDir, L"Backup");
  form1->Button1.Click();
  form2->CheckBox3.SetChecked(true);
  form2->Button1.Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_TRUE(form3->Visible());

  StartRecord started;
  ASSERT_TRUE(WaitForStart(started));
  EXPECT_EQ(EnsureTrailingBackslash(started.folder), files);
  EXPECT_EQ(started.args, (std::vector<std::wstring>{installDir + L"Backup.exe", L"nomessage"}));

  for (const std::wstring& link : {sendTo + L"Backup.lnk", desktop + L"Отправить Backup.lnk"}) {
    ASSERT_TRUE(FileExists(link)) << link;
    TShortcutInfo info = Link(link);
    EXPECT_EQ(std::wstring(info.TargetPath), installDir + L"Backup.exe") << link;
    EXPECT_EQ(std::wstring(info.Arguments), L"") << link;
    EXPECT_EQ(std::wstring(info.WorkingDir), installDir) << link;
  }
  EXPECT_FALSE(FileExists(dir.Path() + L"\\Common Desktop\\Отправить Backup.lnk"));
}

TEST_F(ShellPagesTest, Page2WithTheDefaultNameAndBoxes) {
  Start();
  const std::wstring installDir = dir.Path() + L"\\Y\\";
  ShowPage1(installDir, L"Vorlant");
  form1->Button1.Click();
  form2->CheckBox1.SetChecked(false);
  form2->Button1.Click();
  EXPECT_TRUE(FileExists(sendTo + L"Vorlant.lnk"));
  EXPECT_FALSE(FileExists(desktop + L"Отправить Vorlant.lnk"));
  EXPECT_TRUE(NothingStarted());

  // The desktop box alone gives the desktop shortcut under its fixed name.
  DeleteFileW((sendTo + L"Vorlant.lnk").c_str());
  form2->Show();
  form2->CheckBox2.SetChecked(false);
  form2->CheckBox3.SetChecked(true);
  form2->Button1.Click();
  EXPECT_FALSE(FileExists(sendTo + L"Vorlant.lnk"));
  EXPECT_TRUE(FileExists(desktop + L"Отправить Vorlant.lnk"));
}

TEST_F(ShellPagesTest, Page3MarksTheServerWritesItsShortcutAndEnds) {
  Start();
  const std::wstring installDir = dir.Path() + L"\\X\\";
  ShowPage1(installDir, L"Backup");
  form1->Button1.Click();
  form2->CheckBox1.SetChecked(false);
  form2->CheckBox2.SetChecked(false);
  form2->Button1.Click();
  form3->Button1.Click();

  StartRecord started;
  ASSERT_TRUE(WaitForStart(started));
  EXPECT_EQ(started.args, (std::vector<std::wstring>{installDir + L"Files\\Nuvalox.exe", L"nomessage"}));
  // Written although the server program is not there.
  TShortcutInfo info = Link(desktop + L"FTP server.lnk");
  EXPECT_EQ(std::wstring(info.TargetPath), installDir + L"Files\\Nuvalox.exe");
  EXPECT_EQ(std::wstring(info.WorkingDir), installDir + L"Files\\");
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Инсталляция программы закончена"}));
  EXPECT_EQ(terminated, 1);
}

// A shortcut that cannot be written is named with the system's reason; the page stays, and
// setup does not say that the install is finished.
TEST_F(ShellPagesTest, AShortcutThatCannotBeWrittenIsNamedAndSetupDoesNotFinish) {
  Start();
  // Page 2 is shown as page 1 leaves it; what it writes does not need the installed copier.
  form1->Edit1.SetText(dir.Path() + L"\\X");
  form1->Edit2.SetText(L"Backup");
  form2->Show();
  const std::wstring missing = dir.Path() + L"\\no such folder\\";
  const std::wstring notFound = L"\n" + SystemErrorText(ERROR_PATH_NOT_FOUND);
  form2->CheckBox1.SetChecked(false);
  form2->CheckBox3.SetChecked(true);
  const struct {
    const char* name;
    std::wstring sendTo, desktop, link;
  } page2[] = {
      {"Send-To entry", missing, desktop, missing + L"Backup.lnk"},
      {"desktop shortcut", sendTo, missing, missing + L"Отправить Backup.lnk"},
  };
  for (const auto& c : page2) {
    SCOPED_TRACE(c.name);
    dialogs.asked.clear();
    ShellFolderValues::SetText(kSendTo, REG_SZ, c.sendTo);
    ShellFolderValues::PointDesktopsAt(c.desktop, dir.Path() + L"\\Common Desktop");
    form2->Button1.Click();
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Не удалось записать ярлык - " + c.link + notFound});
    EXPECT_TRUE(form2->Visible());
    EXPECT_FALSE(form3->Visible());
  }

  // Page 3, whose closing messages would follow.
  form3->CheckBox1.SetChecked(false);
  dialogs.asked.clear();
  form3->Button1.Click();
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Не удалось записать ярлык - " + missing + L"FTP server.lnk" + notFound});
  EXPECT_EQ(terminated, 0);
}

TEST_F(ShellPagesTest, WithoutAProgramFilesFolderTheDefaultIsTheBareSubfolder) {
  ShellFolderValues::Delete(kProgramFiles);
  Start();
  EXPECT_EQ(form1->Edit1.Text(), L"Tarquen Soft\\Vorlant");
  ShellFolderValues::SetText(kProgramFiles, REG_SZ, L"C:\\Program Files\\\\");
  Start();
  EXPECT_EQ(form1->Edit1.Text(), L"C:\\Program Files\\Tarquen Soft\\Vorlant");
}
}  // namespace
