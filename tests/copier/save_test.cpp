#include <functional>

#include "Unit1Settings.h"
#include "copier_fixture.h"
#include "mysys.h"
#include "stringlist.h"

namespace {
const wchar_t kCannotSave[] =
    L"Не могу сохранить конфигурацию,выберите в моей программе пункт "
    L"\"Система\\Запускать   эту программу от  имени администратора\"";

class SaveTest : public CopierTest {
protected:
  void SetUp() override {
    form = Start();
    form->ComboBox1.SetText(L"/upload");
    form->Edit4.SetText(L"127.0.0.1");
    form->Edit5.SetText(L"ftpuser");
    form->Edit6.SetText(L"secret");
  }
  TFtpConfigRecord Saved() const { return FtpConfigFromBytes(ReadFileBytes(Setting(L".MyIni"))); }
  std::string Enc(const std::string& plain) const {
    const TCipherKey& k = PasswordCipherKey;
    return EncryptString(plain, k.StartValue, k.Multiplier, k.Increment);
  }
  std::unique_ptr<TForm1> form;
};

TEST_F(SaveTest, YesStoresThePasswordEnciphered) {
  dialogs.Answer(IDYES);
  form->SaveFtpSettings(FtpConfigPath);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text, L"Сохранить пароль?");
  EXPECT_EQ(dialogs.asked[0].caption, L"Хранить пароль не безопасно");
  EXPECT_EQ(dialogs.asked[0].owner, form->Handle());
  EXPECT_EQ(dialogs.asked[0].flags, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2));

  std::string bytes = ReadFileBytes(Setting(L".MyIni"));
  ASSERT_EQ(bytes.size(), 1025u);
  TFtpConfigRecord r = FtpConfigFromBytes(bytes);
  EXPECT_EQ(r.RemoteFolder, L"/upload");
  EXPECT_EQ(r.ServerAddress, L"127.0.0.1");
  EXPECT_EQ(r.LoginName, L"ftpuser");
  EXPECT_EQ(r.PasswordEnc, Enc("secret"));
  EXPECT_TRUE(r.PassiveMode);
  EXPECT_EQ(bytes.substr(768 + 1 + 6, 249), std::string(249, '\0'));  // nothing after a text
  EXPECT_EQ(FtpPassword, L"secret");
  EXPECT_EQ(ReadFileBytes(Setting(L".path")), "/upload\r\n");
  EXPECT_EQ(form->ComboBox1.Items().Count(), 1);

  // The next start reads the same password back.
  form = Start();
  EXPECT_EQ(FtpPassword, L"secret");
  EXPECT_EQ(form->Edit6.Text(), L"******");
}

TEST_F(SaveTest, NoStoresNoPasswordAndForgetsIt) {
  dialogs.Answer(IDNO);
  form->SaveFtpSettings(FtpConfigPath);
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
  form->Edit6.SetText(L"*");
  dialogs.Answer(IDYES);
  form->SaveFtpSettings(FtpConfigPath);
  EXPECT_EQ(Saved().PasswordEnc, Enc("held"));

  form->Edit6.SetText(L"**x");
  form->ReadFtpSettingsFromForm();
  EXPECT_EQ(FtpPassword, L"**x");
  EXPECT_EQ(FtpConfig.PasswordEnc, Enc("**x"));
}

TEST_F(SaveTest, AppendsOnlyADestinationNotYetListed) {
  std::wstring pathFile = dir.File(L"Vorlant.path", "/upload\n/other");
  form->Edit6.SetText(L"");
  form->SaveFtpSettings(FtpConfigPath);
  EXPECT_EQ(ReadFileBytes(pathFile), "/upload\n/other");  // untouched

  form->ComboBox1.SetText(L"/Upload");  // case counts
  form->SaveFtpSettings(FtpConfigPath);
  EXPECT_EQ(ReadFileBytes(pathFile), "/upload\r\n/other\r\n/Upload\r\n");

  form->ComboBox1.SetText(L"");
  form->SaveFtpSettings(FtpConfigPath);
  form->SaveFtpSettings(FtpConfigPath);
  EXPECT_EQ(ReadFileBytes(pathFile), "/upload\r\n/other\r\n/Upload\r\n\r\n");
  EXPECT_EQ(form->ComboBox1.Items().Count(), 2);  // the two added by the saves
}

TEST_F(SaveTest, AFailedWriteIsReportedAndTheListStillUpdated) {
  dir.Folder(L"Vorlant.MyIni");  // cannot be created as a file
  FtpPassword = L"old";
  dialogs.Answer(IDYES);
  form->Button3Click();
  ASSERT_EQ(dialogs.asked.size(), 3u);
  EXPECT_EQ(dialogs.asked[1].text, kCannotSave);
  EXPECT_EQ(dialogs.asked[2].text, L"Сохранено");
  EXPECT_EQ(FtpPassword, L"old");
  EXPECT_EQ(FtpConfig.ServerAddress, L"");
  EXPECT_EQ(ReadFileBytes(Setting(L".path")), "/upload\r\n");
}

// Best fit would store "/café" as "/cafe", another folder; the save is refused instead, before
// anything is asked or written, and names the field.
TEST_F(SaveTest, ATextCp1251CannotHoldIsRefusedNamingItsField) {
  const std::wstring tail = L", которого нет в кодировке Windows-1251. Ничего не сохранено.";
  const struct {
    const char* name;
    std::function<void(TForm1&)> set;
    bool passwordAsked;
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
  std::wstring myIni = dir.File(L"Vorlant.MyIni", "old settings");
  std::wstring pathFile = dir.File(L"Vorlant.path", "/old\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FtpPassword = L"held";
    c.set(*form);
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
    dialogs.answers.clear();
  }
}

TEST_F(SaveTest, SourceFieldsCp1251CannotHoldAreRefused) {
  std::wstring iniinp = dir.File(L"Vorlant.iniinp", "D:\\old|*.*\r\n");
  form->Edit1.SetText(L"D:\\caf\u00e9");
  form->Edit2.SetText(L"*.*");
  form->Button5Click();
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
  EXPECT_EQ(ReadFileBytes(Setting(L".iniinp")), "D:\\\xf4\xee\xf2\xee|a|b.txt\r\n");
  form = Start();
  EXPECT_EQ(form->Edit1.Text(), L"D:\\фото");
  EXPECT_EQ(form->Edit2.Text(), L"a");  // split at the first "|" only

  std::wstring saved = ProgramDir;
  ProgramDir = dir.Path() + L"\\missing\\";
  form->Button5Click();
  ProgramDir = saved;
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text, L"Ошибка 6");
}
}  // namespace
