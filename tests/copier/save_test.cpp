/*
 * Drives the main window's save of its FTP settings, and the saves of the source fields, options
 * and search range, then compares the bytes on disk with what the window and the globals hold.
 * Each test starts a form, fills its fields, queues dialog answers and calls a handler or clicks a
 * button; the recorded dialogs show what the user was asked and told. The FTP save touches two
 * files, the ".MyIni" record and the ".path" list of destinations. Answers must be queued before
 * the call, since the save asks while it runs. FtpPassword, FtpConfig and ProgramDir are shared
 * program state.
 */
#include <functional>

#include "Unit1Settings.h"
#include "Unit2.h"
#include "Unit7.h"
#include "copier_fixture.h"
#include "imports.h"
#include "mysys.h"
#include "stringlist.h"
#include "syserror.h"

namespace {
// First line of the message for a refused write; the tests put the failing file's name and the
// system's reason under it.
const wchar_t kCannotSave[] =
    L"Не могу сохранить конфигурацию,выберите в моей программе пункт "
    L"\"Система\\Запускать   эту программу от  имени администратора\"";

// Starts a form with all four FTP fields filled, so a test changes only the field it is about.
class SaveTest : public CopierTest {
protected:
  // Tests also call this in mid-run, after placing files, to get a new form that has read them. It
  // fills the fields again, so a test's own texts must be set after the call.
  void SetUp() override {
    form = Start();
    form->ComboBox1.SetText(L"/upload");
    form->Edit4.SetText(L"127.0.0.1");
    form->Edit5.SetText(L"ftpuser");
    form->Edit6.SetText(L"secret");
  }
  // Reads the file anew at each call, so it shows what was stored and not what FtpConfig holds in
  // memory.
  TFtpConfigRecord Saved() const { return FtpConfigFromBytes(ReadFileBytes(Setting(L".MyIni"))); }
  // Enciphers with the program's own key values, so an expectation compares whole cipher texts
  // without spelling out their bytes.
  std::string Enc(const std::string& plain) const {
    const TCipherKey& k = PasswordCipherKey;
    return EncryptString(plain, k.StartValue, k.Multiplier, k.Increment);
  }
  // Leaves out the MessageBox questions; plain messages and error boxes stay, in the order shown.
  // Comparing the whole list therefore also proves that no "Сохранено" came.
  std::vector<std::wstring> Messages() const {
    std::vector<std::wstring> texts;
    for (const DialogRequest& r : dialogs.asked)
      if (r.kind != DialogRequest::MessageBox) texts.push_back(r.text);
    return texts;
  }
  std::wstring NotSaved(const std::wstring& suffix, unsigned long error) const {
    return L"Не удалось сохранить файл - " + Setting(suffix) + L"\n" + SystemErrorText(error);
  }
  std::wstring DiskFull(const std::wstring& suffix) const { return NotSaved(suffix, ERROR_DISK_FULL); }
  std::unique_ptr<TForm1> form;
};

TEST_F(SaveTest, YesStoresThePasswordEnciphered) {
  dialogs.Answer(IDYES);
  form->SaveFtpSettings(FtpConfigPath);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text, L"Сохранить пароль?");
  EXPECT_EQ(dialogs.asked[0].caption, L"Хранить пароль не безопасно");
  EXPECT_EQ(dialogs.asked[0].owner, form->Handle());
  // With MB_YESNOCANCEL the second button is No, so pressing Enter at once does not store the
  // password.
  EXPECT_EQ(dialogs.asked[0].flags, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2));

  std::string bytes = ReadFileBytes(Setting(L".MyIni"));
  ASSERT_EQ(bytes.size(), 1025u);
  TFtpConfigRecord r = FtpConfigFromBytes(bytes);
  EXPECT_EQ(r.RemoteFolder, L"/upload");
  EXPECT_EQ(r.ServerAddress, L"127.0.0.1");
  EXPECT_EQ(r.LoginName, L"ftpuser");
  EXPECT_EQ(r.PasswordEnc, Enc("secret"));
  EXPECT_TRUE(r.PassiveMode);
  // The password is the fourth text and starts at 768. One byte ahead of the text and the 6 of
  // "secret" bring us to 775, and 249 more reach 1024, the end of that field; the last of the 1025
  // bytes lies beyond it.
  EXPECT_EQ(bytes.substr(768 + 1 + 6, 249), std::string(249, '\0'));  // nothing after a text
  EXPECT_EQ(FtpPassword, L"secret");
  EXPECT_EQ(ReadFileBytes(Setting(L".path")), "/upload\r\n");
  EXPECT_EQ(form->ComboBox1.Items().Count(), 1);

  // The next start reads the same password back.
  form = Start();
  EXPECT_EQ(FtpPassword, L"secret");
  // The field shows only a mask, one asterisk for each of the six characters; the password itself
  // is in FtpPassword.
  EXPECT_EQ(form->Edit6.Text(), L"******");
}

TEST_F(SaveTest, NoStoresNoPasswordAndForgetsIt) {
  dialogs.Answer(IDNO);
  form->SaveFtpSettings(FtpConfigPath);
  // No still writes the record with the other fields; only the password is left empty, in the
  // file, the field and memory alike.
  EXPECT_EQ(Saved().PasswordEnc, "");
  EXPECT_EQ(Saved().LoginName, L"ftpuser");
  EXPECT_EQ(form->Edit6.Text(), L"");
  EXPECT_EQ(FtpPassword, L"");
}

TEST_F(SaveTest, CancelWritesNothingYetTheButtonStillSaysSaved) {
  dialogs.Answer(IDCANCEL);
  form->Button3Click();
  EXPECT_FALSE(FileExists(Setting(L".MyIni")));
  EXPECT_FALSE(FileExists(Setting(L".path")));
  // The typed "secret" does not become the held password when the save is cancelled.
  EXPECT_EQ(FtpPassword, L"");
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[1].kind, DialogRequest::Message);
  EXPECT_EQ(dialogs.asked[1].text, L"Сохранено");
}

TEST_F(SaveTest, AnEmptyPasswordFieldAsksNothing) {
  form->Edit6.SetText(L"");
  form->SaveFtpSettings(FtpConfigPath);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(Saved().PasswordEnc, "");
}

TEST_F(SaveTest, TheMaskKeepsTheHeldPassword) {
  FtpPassword = L"held";
  // A field of asterisks alone stands for the held password, whatever their number: one here for
  // the four letters of "held".
  form->Edit6.SetText(L"*");
  dialogs.Answer(IDYES);
  form->SaveFtpSettings(FtpConfigPath);
  EXPECT_EQ(Saved().PasswordEnc, Enc("held"));

  // One other character makes the whole text a typed password, asterisks included.
  form->Edit6.SetText(L"**x");
  form->ReadFtpSettingsFromForm();
  EXPECT_EQ(FtpPassword, L"**x");
  EXPECT_EQ(FtpConfig.PasswordEnc, Enc("**x"));
}

TEST_F(SaveTest, AppendsOnlyADestinationNotYetListed) {
  // Made after the form has started, so the form's list is still empty and "/upload" can only be
  // found in the file. The bare "\n" and the missing last line end would show any rewriting.
  std::wstring pathFile = dir.File(L"Vorlant.path", "/upload\n/other");
  form->Edit6.SetText(L"");
  form->SaveFtpSettings(FtpConfigPath);
  EXPECT_EQ(ReadFileBytes(pathFile), "/upload\n/other");  // untouched

  form->ComboBox1.SetText(L"/Upload");  // case counts
  form->SaveFtpSettings(FtpConfigPath);
  // Adding a row writes the whole list again, so the old rows get "\r\n" too.
  EXPECT_EQ(ReadFileBytes(pathFile), "/upload\r\n/other\r\n/Upload\r\n");

  form->ComboBox1.SetText(L"");
  form->SaveFtpSettings(FtpConfigPath);
  // An empty destination counts as a row like any other: the first save adds it as the last
  // "\r\n", the second finds it and adds nothing.
  form->SaveFtpSettings(FtpConfigPath);
  EXPECT_EQ(ReadFileBytes(pathFile), "/upload\r\n/other\r\n/Upload\r\n\r\n");
  EXPECT_EQ(form->ComboBox1.Items().Count(), 2);  // the two added by the saves
}

TEST_F(SaveTest, AFailedWriteIsReportedAndTheListStillUpdated) {
  dir.Folder(L"Vorlant.MyIni");  // cannot be created as a file
  FtpPassword = L"old";
  dialogs.Answer(IDYES);
  form->Button3Click();
  // Not "Сохранено": the settings were not saved.
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[1].text, std::wstring(kCannotSave) + L"\n" + NotSaved(L".MyIni", ERROR_ACCESS_DENIED));
  // Memory follows the file: despite the Yes, the typed password and address are not taken over
  // until the record is written.
  EXPECT_EQ(FtpPassword, L"old");
  EXPECT_EQ(FtpConfig.ServerAddress, L"");
  // The list is a file of its own, and its update does not depend on the record's success.
  EXPECT_EQ(ReadFileBytes(Setting(L".path")), "/upload\r\n");
}

// As Windows refuses to write a read-only file (Wine would rename over it): the file is not
// replaced, and the user is told to start the program as administrator.
TEST_F(SaveTest, AReadOnlyMyIniIsLeftAsItIsAndTheUserIsTold) {
  const std::wstring myIni = dir.File(L"Vorlant.MyIni", "kept");
  SetFileAttributesW(myIni.c_str(), FILE_ATTRIBUTE_READONLY);
  form->Edit6.SetText(L"");
  form->Button3Click();
  EXPECT_EQ(Messages(),
            std::vector<std::wstring>{std::wstring(kCannotSave) + L"\n" + NotSaved(L".MyIni", ERROR_ACCESS_DENIED)});
  // Windows does not delete a read-only file, so the attribute must go before the file can be
  // cleaned up.
  SetFileAttributesW(myIni.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFileBytes(myIni), "kept");
}

// A disk that fills up: what the platform does there, a write that stores part of its buffer
// and succeeds or one that finds no room, and in either case the old files stay as they were,
// the user is told which file and why, and never "Сохранено".
TEST_F(SaveTest, OnAFullDiskTheSettingsStayAsTheyWereAndTheUserIsTold) {
  const std::string myIni = FtpConfigToBytes({L"/upload", L"old.example", L"old", "", true});
  const struct {
    const char* name;
    // The record takes 1025 bytes, so none of these amounts holds it. At 300 the list, nearly
    // 12,000 bytes long, does not fit either.
    DWORD freeBytes;
    // Only null or not null counts here; the contents written are those of myIni above.
    const char* myIniBefore;  // nullptr: a first save
    std::wstring destination;
  } cases[] = {
      {"no room, destination listed", 0, "", L"/upload"},
      {"room for part of the record, destination listed", 100, "", L"/upload"},
      {"first save, no room", 0, nullptr, L"/upload"},
      {"a new destination", 300, "", L"/new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left, so that the first save really finds no file. Where there
    // is none, the call just fails.
    DeleteFileW(Setting(L".MyIni").c_str());
    if (c.myIniBefore) WriteFileBytes(Setting(L".MyIni"), myIni);
    std::string rows;
    for (int i = 0; i < 340; ++i) rows += "/upload/very-long-folder-name-" + std::to_string(i) + "\r\n";
    rows += "/upload\r\n";
    WriteFileBytes(Setting(L".path"), rows);
    SetUp();
    // Counted before the click, so a row added for a destination that was never stored would show.
    const int listed = form->ComboBox1.Items().Count();
    form->ComboBox1.SetText(c.destination);
    form->Edit4.SetText(L"new.example");
    // Without a password there is no question, and no answer has to be queued.
    form->Edit6.SetText(L"");
    dialogs.asked.clear();
    {
      // The limit must end with this block: the next case writes its files in full before it sets
      // its own.
      SmallDisk disk(dir.Path(), c.freeBytes);
      ASSERT_TRUE(disk.Active());
      // As the user clicks: an error that escapes goes to the default error box.
      SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form->Button3.Handle()), BN_CLICKED),
                   reinterpret_cast<LPARAM>(form->Button3.Handle()));
    }
    // The record is tried first, so its message comes first. A listed destination needs no write
    // to ".path" and gives no second message.
    std::vector<std::wstring> expected{DiskFull(L".MyIni")};
    if (c.destination != L"/upload")
      expected.push_back(L"Cannot create file \"" + Setting(L".path") + L"\". " + SystemErrorText(ERROR_DISK_FULL));
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(FileExists(Setting(L".MyIni")), c.myIniBefore != nullptr);
    if (c.myIniBefore) {
      EXPECT_EQ(ReadFileBytes(Setting(L".MyIni")), myIni);
    }
    // Compared inside EXPECT_TRUE so that a failure prints the size and not thousands of bytes.
    EXPECT_TRUE(ReadFileBytes(Setting(L".path")) == rows) << ReadFileBytes(Setting(L".path")).size() << " bytes";
    // The start loaded "old.example" from the file, and the failed save must not put "new.example"
    // in its place.
    EXPECT_EQ(FtpConfig.ServerAddress, c.myIniBefore ? L"old.example" : L"");
    // The destination list shows only what ".path" holds.
    EXPECT_EQ(form->ComboBox1.Items().Count(), listed);
  }
}

TEST_F(SaveTest, OnAFullDiskTheOtherSettingsFilesStayAndTheUserIsTold) {
  // The length is given because the bytes contain zeros; without it the string would end at the
  // first one.
  const std::string iniinp = "D:\\old|*.*\r\n", option = std::string("\1\0\1\0\0", 5), inisearch = "1|10\r\n";
  WriteFileBytes(Setting(L".iniinp"), iniinp);
  WriteFileBytes(Setting(L".option"), option);
  WriteFileBytes(Setting(L".inisearch"), inisearch);
  SetUp();
  Form1 = form.get();
  TForm2 options;
  TForm7 search;
  form->Edit1.SetText(L"D:\\new");
  options.CheckBox2.SetChecked(true);
  search.Edit1.SetText(L"20");
  // The option file is 5 bytes, so 4 leaves it a single byte short, while 0 stores nothing at all.
  for (DWORD freeBytes : {0, 4}) {
    SCOPED_TRACE(freeBytes);
    dialogs.asked.clear();
    SmallDisk disk(dir.Path(), freeBytes);
    ASSERT_TRUE(disk.Active());
    form->Button5.Click();
    options.Button3.Click();
    search.Button1.Click();
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Ошибка 6\n" + DiskFull(L".iniinp"), DiskFull(L".option"),
                                                     L"Ошибка 70\n" + DiskFull(L".inisearch")}));
    EXPECT_EQ(ReadFileBytes(Setting(L".iniinp")), iniinp);
    EXPECT_EQ(ReadFileBytes(Setting(L".option")), option);
    EXPECT_EQ(ReadFileBytes(Setting(L".inisearch")), inisearch);
    // What the window holds stays, and the scan runs with the fields all the same.
    EXPECT_TRUE(CopyOptions.DeleteSources);
    EXPECT_EQ(SearchState, TSearchState::Scan);
  }
  // The global only borrows the window. The form is destroyed with the fixture, and the pointer
  // would be left dangling for the next test.
  Form1 = nullptr;
}

// Best fit would store "/café" as "/cafe", another folder; the save is refused instead, before
// anything is asked or written, and names the field.
TEST_F(SaveTest, ATextCp1251CannotHoldIsRefusedNamingItsField) {
  const std::wstring tail = L", которого нет в кодировке Windows-1251. Ничего не сохранено.";
  const struct {
    const char* name;
    // A function and not a text, as each case sets another field and the mask case changes the
    // held password too.
    std::function<void(TForm1&)> set;
    // The destination, address and login are checked before the password question, the password
    // only after a Yes. A refused password thus gives two dialogs, the others one.
    bool passwordAsked;
    // Quotes the field's text and the character, which for U+1F600 means both of its UTF-16 units.
    // For the password it quotes neither.
    std::wstring message;
  } cases[] = {
      {"destination", [](TForm1& f) { f.ComboBox1.SetText(L"/caf\u00e9"); }, false,
       L"Не могу сохранить: в поле \"Папка назначения\" (\"/caf\u00e9\") есть знак \"\u00e9\"" + tail},
      {"address", [](TForm1& f) { f.Edit4.SetText(L"ftp.\u00e5s.example"); }, false,
       L"Не могу сохранить: в поле \"IP Адрес FTP сервера\" (\"ftp.\u00e5s.example\") есть знак \"\u00e5\"" + tail},
      {"login, a character outside the basic plane", [](TForm1& f) { f.Edit5.SetText(L"me\U0001F600"); }, false,
       L"Не могу сохранить: в поле \"login\" (\"me\U0001F600\") есть знак \"\U0001F600\"" + tail},
      {"typed password, never shown", [](TForm1& f) { f.Edit6.SetText(L"p\u00e4ss"); }, true,
       L"Не могу сохранить: в поле \"Пароль\" есть знак" + tail},
      {"held password behind its mask", [](TForm1& f) { FtpPassword = L"p\u00e4ss"; f.Edit6.SetText(L"****"); }, true,
       L"Не могу сохранить: в поле \"Пароль\" есть знак" + tail},
  };
  // Far too short for a record, so the start takes no server address from it and FtpConfig must
  // still have none after the refusal.
  std::wstring myIni = dir.File(L"Vorlant.MyIni", "old settings");
  std::wstring pathFile = dir.File(L"Vorlant.path", "/old\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FtpPassword = L"held";
    c.set(*form);
    // Taken after the case has run, since the mask case replaces "held" with its own password.
    std::wstring held = FtpPassword;
    dialogs.asked.clear();
    dialogs.Answer(IDYES);
    form->Button3Click();
    ASSERT_EQ(dialogs.asked.size(), c.passwordAsked ? 2u : 1u);
    EXPECT_EQ(dialogs.asked.back().kind, DialogRequest::Message);
    EXPECT_EQ(dialogs.asked.back().text, c.message);  // and no "Сохранено" after it
    EXPECT_EQ(ReadFileBytes(myIni), "old settings");
    EXPECT_EQ(ReadFileBytes(pathFile), "/old\r\n");
    EXPECT_EQ(FtpPassword, held);
    EXPECT_EQ(FtpConfig.ServerAddress, L"");
    EXPECT_EQ(form->ComboBox1.Items().Count(), 1);  // the one ".path" line of the start
    // Cases refused before the question leave their Yes unused; it must not answer a dialog of the
    // next case.
    dialogs.answers.clear();
  }
}

TEST_F(SaveTest, SourceFieldsCp1251CannotHoldAreRefused) {
  std::wstring iniinp = dir.File(L"Vorlant.iniinp", "D:\\old|*.*\r\n");
  form->Edit1.SetText(L"D:\\caf\u00e9");
  form->Edit2.SetText(L"*.*");
  form->Button5Click();
  // Cyrillic is in Windows-1251, so the folder passes now and the refusal must name the file
  // field.
  form->Edit1.SetText(L"D:\\фото");
  form->Edit2.SetText(L"na\u00efve.txt");
  form->Button5Click();
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[0].text, L"Не могу сохранить: в поле \"Исходящая папка\" (\"D:\\caf\u00e9\") есть знак "
                                   L"\"\u00e9\", которого нет в кодировке Windows-1251. Ничего не сохранено.");
  EXPECT_EQ(dialogs.asked[1].text, L"Не могу сохранить: в поле \"Исходящий файл\" (\"na\u00efve.txt\") есть знак "
                                   L"\"\u00ef\", которого нет в кодировке Windows-1251. Ничего не сохранено.");
  EXPECT_EQ(ReadFileBytes(iniinp), "D:\\old|*.*\r\n");
}

TEST_F(SaveTest, SourceFieldsGoToIniinpAndComeBackAtStart) {
  form->Edit1.SetText(L"D:\\фото");
  form->Edit2.SetText(L"a|b.txt");
  form->Button5Click();
  EXPECT_TRUE(dialogs.asked.empty());
  // One byte for each Cyrillic letter: "фото" is stored as the four bytes f4 ee f2 ee, not as
  // UTF-8.
  EXPECT_EQ(ReadFileBytes(Setting(L".iniinp")), "D:\\\xf4\xee\xf2\xee|a|b.txt\r\n");
  form = Start();
  EXPECT_EQ(form->Edit1.Text(), L"D:\\фото");
  EXPECT_EQ(form->Edit2.Text(), L"a");  // split at the first "|" only

  std::wstring saved = ProgramDir;
  // The path of the settings file is built from ProgramDir at the time of the save, so a missing
  // folder makes it fail with "path not found". The old value is put back below because the
  // variable is global.
  ProgramDir = dir.Path() + L"\\missing\\";
  form->Button5Click();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text, L"Ошибка 6\nНе удалось сохранить файл - " + ProgramDir + L"Vorlant.iniinp\n" +
                                       SystemErrorText(ERROR_PATH_NOT_FOUND));
  ProgramDir = saved;
}
}  // namespace
