#include "files.h"
#include "setup_fixture.h"

namespace {
std::vector<std::wstring> TreeOf(const std::wstring& folder) {
  std::vector<std::wstring> out;
  for (auto& e : std::filesystem::recursive_directory_iterator(folder))
    out.push_back(e.path().wstring() + L"=" + Utf8ToWide(e.is_regular_file() ? ReadFileBytes(e.path().wstring()) : ""));
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(SetupTest, NextRecordsAndInstallsTheFilesAndTheCopierUnderItsName) {
  Start();
  const std::wstring folder = dir.Path() + L"\\Program Files\\X";
  ShowPage1(folder + L"\\\\", L"Backup");
  form1->Button1.Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(RecordValue(L"Path"), folder + L"\\\\");
  EXPECT_EQ(RecordValue(L"Name"), L"Backup");
  EXPECT_EQ(ReadFileBytes(folder + L"\\Files\\Vorlant.exe"), "the copier");
  EXPECT_EQ(ReadFileBytes(folder + L"\\Files\\sub\\a.txt"), "a");
  EXPECT_EQ(ReadFileBytes(folder + L"\\Files\\WENDRIX.exe"), ReadFileBytes(files + L"WENDRIX.exe"));
  EXPECT_TRUE(IsExistingFile(folder + L"\\Files\\Nuvalox_Read_me.txt"));
  EXPECT_EQ(ReadFileBytes(folder + L"\\Backup.exe"), "the copier");
  EXPECT_FALSE(form1->Visible());
  EXPECT_TRUE(form2->Visible());
  EXPECT_FALSE(form3->Visible());
  EXPECT_EQ(form1->InstallDir(), folder + L"\\");

  // A second name into the same folder: the tree is installed again over the first install.
  WriteFileBytes(folder + L"\\Files\\Vorlant.exe", "installed copy");
  form1->Edit2.SetText(L"Second");
  form1->Button1.Click();
  EXPECT_EQ(ReadFileBytes(folder + L"\\Second.exe"), "the copier");
  EXPECT_EQ(ReadFileBytes(folder + L"\\Backup.exe"), "the copier");
}

TEST_F(SetupTest, TheCopierUnderItsNameComesFromTheInstalledCopy) {
  Start();
  const std::wstring folder = dir.Path() + L"\\Target";
  // The distribution lacks the copier; an earlier install left one in the install folder.
  DeleteFileW((files + L"Vorlant.exe").c_str());
  dir.File(L"Target\\Files\\Vorlant.exe", "installed earlier");
  ShowPage1(folder, L"Vorlant");
  form1->Button1.Click();
  EXPECT_EQ(ReadFileBytes(folder + L"\\Vorlant.exe"), "installed earlier");
  EXPECT_TRUE(form2->Visible());
}

TEST_F(SetupTest, NameWithADotIsRefusedAndNothingHappens) {
  Start();
  const std::wstring folder = dir.Path() + L"\\X";
  for (const wchar_t* name : {L".Vorlant", L"Vor.lant", L"Vorlant.", L"Vorlant.exe"}) {
    ShowPage1(folder, name);
    form1->Button1.Click();
    ASSERT_EQ(Messages().size(), 1u) << name;
    EXPECT_EQ(Messages()[0], L"В имени файла не должно быть точек");
    dialogs.asked.clear();
    EXPECT_TRUE(form1->Visible()) << name;
    EXPECT_FALSE(form2->Visible()) << name;
  }
  bool exists = true;
  RecordValue(L"Path", &exists);
  EXPECT_FALSE(exists);
  EXPECT_FALSE(FileExists(folder));
}

TEST_F(SetupTest, EmptyNameInstallsTheCopierAsDotExe) {
  Start();
  const std::wstring folder = dir.Path() + L"\\X";
  ShowPage1(folder, L"");
  form1->Button1.Click();
  bool exists = false;
  EXPECT_EQ(RecordValue(L"Name", &exists), L"");
  EXPECT_TRUE(exists);
  EXPECT_EQ(ReadFileBytes(folder + L"\\.exe"), "the copier");
  EXPECT_TRUE(form2->Visible());
}

TEST_F(SetupTest, EmptyInstallFolderIsRefusedAndNothingHappens) {
  Start();
  const std::vector<std::wstring> before = TreeOf(dist);
  for (const wchar_t* folder : {L"", L"   "}) {
    ShowPage1(folder, L"Vorlant");
    form1->Button1.Click();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], L"Укажите папку установки программы");
    dialogs.asked.clear();
    EXPECT_TRUE(form1->Visible());
    EXPECT_FALSE(form2->Visible());
  }
  bool exists = true;
  RecordValue(L"Path", &exists);
  EXPECT_FALSE(exists);
  EXPECT_EQ(TreeOf(dist), before);
}

TEST_F(SetupTest, SetupsOwnFolderAsInstallFolderChangesNoFileOfTheDistribution) {
  Start();
  const std::vector<std::wstring> before = TreeOf(files);
  ShowPage1(dist, L"Backup");
  form1->Button1.Click();
  EXPECT_EQ(TreeOf(files), before);
  EXPECT_EQ(ReadFileBytes(dist + L"\\Backup.exe"), "the copier");
  EXPECT_TRUE(form2->Visible());
}

TEST_F(SetupTest, Step3GoesStraightToPage3WithoutInstalling) {
  Start();
  const std::wstring folder = dir.Path() + L"\\X";
  ShowPage1(folder, L"Backup");
  form1->Button3.Click();
  EXPECT_FALSE(form1->Visible());
  EXPECT_FALSE(form2->Visible());
  EXPECT_TRUE(form3->Visible());
  EXPECT_FALSE(FileExists(folder));
  bool exists = true;
  RecordValue(L"Path", &exists);
  EXPECT_FALSE(exists);
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(SetupTest, EveryPageAsksBeforeEndingOnCancelAndOnACloseRequest) {
  Start();
  struct Page {
    TForm* form;
    TButton* cancel;
  } pages[] = {{form1.get(), &form1->Button2}, {form2.get(), &form2->Button2}, {form3.get(), &form3->Button3}};
  for (const Page& p : pages) {
    p.form->Show();
    for (bool byCloseRequest : {false, true}) {
      dialogs.asked.clear();
      terminated = 0;
      dialogs.Answer(IDCANCEL);
      if (byCloseRequest)
        SendMessageW(p.form->Handle(), WM_CLOSE, 0, 0);
      else
        p.cancel->Click();
      ASSERT_EQ(dialogs.asked.size(), 1u) << p.form->Caption();
      const DialogRequest& q = dialogs.asked[0];
      EXPECT_EQ(q.kind, DialogRequest::Confirm);
      EXPECT_EQ(q.text, L"Выйти из программы?");
      EXPECT_EQ(q.caption, L"Confirm");
      EXPECT_EQ(terminated, 0);
      EXPECT_TRUE(p.form->Visible()) << p.form->Caption();

      dialogs.Answer(IDOK);
      if (byCloseRequest)
        SendMessageW(p.form->Handle(), WM_CLOSE, 0, 0);
      else
        p.cancel->Click();
      EXPECT_EQ(terminated, 1) << p.form->Caption();
    }
    p.form->Hide();
  }
}
}  // namespace
