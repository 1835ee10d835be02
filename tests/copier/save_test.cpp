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
