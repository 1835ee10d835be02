#include "files.h"
#include "imports.h"
#include "setup_fixture.h"
#include "stringlist.h"
#include "syserror.h"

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

// Windows takes "/" as a separator: the folder is a full path, installed into as such, and
// recorded as typed.
TEST_F(SetupTest, AFolderTypedWithSlashesIsTakenAsWindowsTakesIt) {
  Start();
  std::wstring typed = dir.Path() + L"/Программы/Копии";
  std::replace(typed.begin(), typed.end(), L'\\', L'/');
  const std::wstring folder = dir.Path() + L"\\Программы\\Копии";
  ShowPage1(typed, L"Backup");
  form1->Button1.Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(RecordValue(L"Path"), typed);
  EXPECT_EQ(ReadFileBytes(folder + L"\\Backup.exe"), "the copier");
  EXPECT_EQ(ReadFileBytes(folder + L"\\Files\\sub\\a.txt"), "a");
  EXPECT_EQ(form1->InstallDir(), folder + L"\\");
  EXPECT_TRUE(form2->Visible());
}

// Folder C:\windows with the name "notepad" would replace notepad.exe: a file of the name that
// is not the install on record is replaced only when the user says so.
TEST_F(SetupTest, AFileThatIsNotTheRecordedInstallIsReplacedOnlyAfterAsking) {
  const std::wstring folder = dir.Path() + L"\\Мои программы";
  const std::wstring own = folder + L"\\Редактор.exe";
  const struct {
    const char* name;
    std::wstring recordPath, recordName;  // no record when empty
    int answer;                           // 0: no question
  } cases[] = {
      {"the user's own file, No", L"", L"", IDNO},
      {"the user's own file, Yes", L"", L"", IDYES},
      {"another install on record, No", dir.Path() + L"\\Other", L"Редактор", IDNO},
      {"the install on record, typed otherwise", folder + L"\\\\", L"РЕДАКТОР", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteInstallRecord();
    if (!c.recordPath.empty()) WriteInstallRecord(c.recordPath.c_str(), c.recordName.c_str());
    std::filesystem::remove_all(folder);
    dir.File(L"Мои программы\\Редактор.exe", "the user's own program");
    Start();
    dialogs.asked.clear();
    if (c.answer) dialogs.Answer(c.answer);
    ShowPage1(folder, L"Редактор");
    form1->Button1.Click();
    if (c.answer == 0) {
      EXPECT_TRUE(dialogs.asked.empty());
    } else {
      ASSERT_EQ(dialogs.asked.size(), 1u);
      const DialogRequest& q = dialogs.asked[0];
      EXPECT_EQ(q.kind, DialogRequest::MessageBox);
      EXPECT_EQ(q.text, L"Файл " + own + L" уже есть\nЗаменить его?");
      EXPECT_EQ(q.caption, L"Вопрос");
      EXPECT_EQ(q.owner, form1->Handle());
      EXPECT_EQ(q.flags, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    }
    if (c.answer == IDNO) {
      EXPECT_EQ(ReadFileBytes(own), "the user's own program");
      EXPECT_FALSE(FileExists(folder + L"\\Files"));
      EXPECT_EQ(RecordValue(L"Path"), c.recordPath);
      EXPECT_TRUE(form1->Visible());
      EXPECT_FALSE(form2->Visible());
    } else {
      EXPECT_EQ(ReadFileBytes(own), "the copier");
      EXPECT_EQ(RecordValue(L"Path"), folder);
      EXPECT_TRUE(form2->Visible());
    }
  }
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

class RefusalTest : public SetupTest {
protected:
  void SetUp() override {
    Start();
    before = TreeOf(dist);
  }
  // "Далее" with Folder and Name shows Message alone, and page 1 stays.
  void ExpectRefused(const std::wstring& folder, const std::wstring& name, const std::wstring& message) {
    SCOPED_TRACE(WideToUtf8(folder + L" | " + name));
    dialogs.asked.clear();
    ShowPage1(folder, name);
    form1->Button1.Click();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], message);
    EXPECT_TRUE(form1->Visible());
    EXPECT_FALSE(form2->Visible());
  }
  // Nothing recorded, and the distribution as it was.
  void ExpectNothingWritten() const {
    bool exists = true;
    RecordValue(L"Path", &exists);
    EXPECT_FALSE(exists);
    EXPECT_EQ(TreeOf(dist), before);
  }
  std::vector<std::wstring> before;
};

// The copier would be installed as ".exe" and page 2 would write a Send-To entry ".lnk".
TEST_F(RefusalTest, AnEmptyOrBlankNameIsRefusedAndNothingHappens) {
  const std::wstring folder = dir.Path() + L"\\X";
  for (const wchar_t* name : {L"", L" ", L"   "}) ExpectRefused(folder, name, L"Укажите имя файла программы");
  ExpectNothingWritten();
  EXPECT_FALSE(FileExists(folder));
}

// One rule with the Send-To editor: a name the platform takes for a device installs nothing
// (the copy to "NUL.exe" reports success), and a character no file name holds misbehaves.
TEST_F(RefusalTest, ANameThatIsNotOneOrdinaryFileNameIsRefusedAndNothingHappens) {
  const std::wstring folder = dir.Path() + L"\\X";
  const std::wstring device =
      L"Имя файла программы не может быть именем устройства (CON, PRN, AUX, NUL, COM1, LPT1 и т. п.)";
  const std::wstring characters = L"Имя файла программы не может содержать знаки \\ / : * ? \" < > |";
  for (const wchar_t* name : {L"NUL", L"nul", L"NUL ", L"COM1", L"com9", L"COM0", L"AUX", L"CON", L"PRN", L"LPT1",
                              L"CONIN$", L"CONOUT$"})
    ExpectRefused(folder, name, device);
  for (const wchar_t* name : {L"a\\b", L"x:y", L"a*b", L"a/b", L"a?b", L"a\"b", L"<a", L"a>", L"a|b", L"a\tb"})
    ExpectRefused(folder, name, characters);
  // The dot keeps its own message, asked first.
  ExpectRefused(folder, L"NUL.exe", L"В имени файла не должно быть точек");
  ExpectNothingWritten();
  EXPECT_FALSE(FileExists(folder));
}

// A relative folder would be taken from the folder the file search leaves current, inside the
// distribution, and recorded so: the shortcuts would point into the download.
TEST_F(RefusalTest, AFolderThatIsNotAFullPathIsRefusedAndNothingHappens) {
  const std::wstring message = L"Укажите полный путь папки установки программы (C:\\... или \\\\сервер\\папка\\...)";
  // Without its drive, the test's own folder: the current drive's root is taken for it.
  const std::wstring rootRelative = dir.Path().substr(2) + L"\\X";
  const std::vector<std::wstring> folders = {L"MyApps\\Vorlant", rootRelative, L"X", L"C:X", L"C:", L" " + dir.Path(),
                                             L"\\\\server", L"\\\\?\\" + dir.Path() + L"\\X",
                                             L"\\\\.\\" + dir.Path() + L"\\X"};
  for (const std::wstring& folder : folders)
    ExpectRefused(folder, L"Vorlant", message);
  ExpectNothingWritten();
  EXPECT_FALSE(FileExists(dir.Path() + L"\\X"));
}

// The tree would be copied into itself (nesting a copy that the next install copies again), and
// the copier over the elevation tool or the Send-To editor that page 2 starts.
TEST_F(RefusalTest, AFolderInTheDistributionsFilesIsRefusedAndNothingHappens) {
  const std::wstring message =
      L"Папка установки не может быть папкой Files дистрибутива или лежать в ней - " + dist + L"\\Files";
  const struct {
    std::wstring folder, name;
  } cases[] = {
      {dist + L"\\Files", L"WENDRIX"},
      {dist + L"\\Files\\", L"Quillarn"},
      {dist + L"\\files", L"Vorlant"},
      {dist + L"\\Files\\sub", L"Vorlant"},
      {dist + L"\\FILES\\new\\deeper", L"Vorlant"},
      {dist + L"\\Files\\sub\\..\\..\\Files", L"Vorlant"},
      {dist + L"\\.\\Files\\.", L"Vorlant"},
  };
  for (const auto& c : cases) ExpectRefused(c.folder, c.name, message);
  // Setup's own folder with setup's own name: the copier would replace setup itself.
  for (const std::wstring& folder : {dist, dist + L"\\", dist + L"\\Files\\.."})
    for (const wchar_t* name : {L"setup", L"SETUP"})
      ExpectRefused(folder, name,
                    L"Под этим именем программа заменила бы программу установки - " + EnsureTrailingBackslash(folder) +
                        name + L".exe");
  ExpectNothingWritten();
}

// A failed copy is named with the system's reason, page 1 stays and no copier is made from an
// older copy: page 2 would write shortcuts to a copier that was never installed.
TEST_F(SetupTest, AFailedCopyIsReportedAndPage1Stays) {
  Start();
  const std::wstring folder = dir.Path() + L"\\Target";
  auto expectFailure = [&](const std::wstring& file, unsigned long error) {
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], L"Не удалось скопировать файл - " + file + L"\n" + SystemErrorText(error) +
                                 L"\nПрограмма не установлена");
    dialogs.asked.clear();
    EXPECT_TRUE(form1->Visible());
    EXPECT_FALSE(form2->Visible());
    EXPECT_FALSE(FileExists(folder + L"\\Backup.exe"));
  };

  // A file stands where the installed tree goes: the first file of the tree cannot be made.
  dir.File(L"Target\\Files", "a file");
  ShowPage1(folder, L"Backup");
  form1->Button1.Click();
  TStringList tree;
  FindFiles(L"*.*", files, true, tree);
  expectFailure(folder + L"\\Files\\" + tree.Strings()[0].substr(files.size()), ERROR_PATH_NOT_FOUND);
  DeleteFileW((folder + L"\\Files").c_str());

  // The installed copier is held by another program: the older copy is not installed under the name.
  const std::wstring older = dir.File(L"Target\\Files\\Vorlant.exe", "installed earlier");
  {
    HANDLE held = CreateFileW(older.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    form1->Button1.Click();
    CloseHandle(held);
  }
  expectFailure(older, ERROR_SHARING_VIOLATION);
  EXPECT_EQ(ReadFileBytes(older), "installed earlier");
  DeleteFileW(older.c_str());

  // No copier in the distribution nor in the install folder: the program copy fails.
  DeleteFileW((files + L"Vorlant.exe").c_str());
  form1->Button1.Click();
  expectFailure(older, ERROR_FILE_NOT_FOUND);

  // Once the copier is there again, the same folder and name install.
  dir.File(L"dist\\Files\\Vorlant.exe", "the copier");
  form1->Button1.Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(ReadFileBytes(folder + L"\\Backup.exe"), "the copier");
  EXPECT_TRUE(form2->Visible());
}

// Over an install with too little room left: each file is copied whole or not at all, so the
// installed copier stays as it was (its Send-To entry still starts it), and the failure is named.
TEST_F(SetupTest, TooLittleRoomLeavesTheInstalledCopierAsItWasAndSaysSo) {
  const std::wstring folder = dir.Path() + L"\\Target";
  const std::wstring installed = dir.File(L"Target\\Backup.exe", "the installed copier");
  WriteInstallRecord(folder.c_str(), L"Backup");
  Start();
  DWORD tree = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(files))
    if (e.is_regular_file()) tree += static_cast<DWORD>(e.file_size());
  {
    // Room for the tree and for four bytes of the copier under its name.
    SmallDisk disk(folder, tree + 4);
    ASSERT_TRUE(disk.Active());
    ShowPage1(folder, L"Backup");
    form1->Button1.Click();
  }
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Не удалось скопировать файл - " + folder + L"\\Backup.exe\n" +
                                                  SystemErrorText(ERROR_DISK_FULL) + L"\nПрограмма не установлена"});
  EXPECT_EQ(ReadFileBytes(installed), "the installed copier");
  EXPECT_EQ(ReadFileBytes(folder + L"\\Files\\Vorlant.exe"), "the copier");
  EXPECT_TRUE(form1->Visible());
  EXPECT_FALSE(form2->Visible());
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
