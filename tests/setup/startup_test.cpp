#include "mysys.h"
#include "setup_fixture.h"

namespace {
const std::wstring kQuestion =
    L"Этой программе нужно дать права администратора\n\rДать программе права администратора?";

TEST_F(SetupTest, FirstStartProposesTheProgramFilesFolderAndTheName) {
  Start();
  EXPECT_EQ(form1->Edit1.Text(), GetProgramFilesFolder() + L"Tarquen Soft\\Vorlant");
  EXPECT_EQ(form1->Edit2.Text(), L"Vorlant");
  EXPECT_EQ(ProgramDir, dist + L"\\");
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(terminated, 0);
  // The record's key is made empty at the first start.
  HKEY h;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, InstallKey, 0, KEY_READ, &h), ERROR_SUCCESS);
  DWORD values = 1;
  RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(h);
  EXPECT_EQ(values, 0u);

  EXPECT_EQ(form1->Caption(), L"Инсталляция программы");
  EXPECT_EQ(form2->Caption(), L"уУстановки программы");
  EXPECT_EQ(form3->Caption(), L"FTP сервер");
  for (TForm* page : std::initializer_list<TForm*>{form1.get(), form2.get(), form3.get()})
    EXPECT_FALSE(page->Visible()) << page->Caption();
  EXPECT_TRUE(form2->CheckBox1.Checked());
  EXPECT_TRUE(form2->CheckBox2.Checked());
  EXPECT_FALSE(form2->CheckBox3.Checked());
  EXPECT_TRUE(form3->CheckBox1.Checked());
  EXPECT_TRUE(form3->CheckBox2.Checked());
  EXPECT_EQ(form3->Memo1.Text(), L"Сервер FTP\r\nline 2\r\n");
}

TEST_F(SetupTest, TitleBarsOfThePagesAndTheFolderButton) {
  Start();
  auto style = [](const TForm& f) { return GetWindowLongPtrW(f.Handle(), GWL_STYLE); };
  EXPECT_EQ(style(*form1) & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  EXPECT_EQ(style(*form2) & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(style(*form3) & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), WS_MINIMIZEBOX);
  EXPECT_FALSE(style(*form1) & WS_THICKFRAME);
  // The folder button shows a picture.
  EXPECT_NE(SendMessageW(form1->SpeedButton1.Handle(), BM_GETIMAGE, IMAGE_ICON, 0), 0);
}

TEST_F(SetupTest, LaterStartTakesTheRecordedFolderAndName) {
  const struct {
    const wchar_t* path;
    const wchar_t* name;  // null: no "Name" value
    std::wstring folderField, nameField;
  } cases[] = {
      {L"D:\\Apps\\X\\\\", L"Backup", L"D:\\Apps\\X\\\\", L"Backup"},
      {L"E:\\Tools", nullptr, L"E:\\Tools", L""},
      {L"", L"Name", L"", L"Name"},
  };
  for (const auto& c : cases) {
    WriteInstallRecord(c.path, c.name);
    Start();
    EXPECT_EQ(form1->Edit1.Text(), c.folderField) << c.path;
    EXPECT_EQ(form1->Edit2.Text(), c.nameField) << c.path;
    DeleteInstallRecord();
  }
}

TEST_F(SetupTest, SelfCheckAnsweredNoAsksAgainAtTheNextStart) {
  UnmarkSetup();
  dialogs.Answer(IDNO);
  Start();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  const DialogRequest& q = dialogs.asked[0];
  EXPECT_EQ(q.kind, DialogRequest::MessageBox);
  EXPECT_EQ(q.text, kQuestion);
  EXPECT_EQ(q.caption, L"Вопрос");
  EXPECT_EQ(q.flags, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  EXPECT_EQ(q.owner, form1->Handle());
  EXPECT_TRUE(LayerValuesUnder(dist + L"\\setup").empty());
  // The start goes on.
  EXPECT_EQ(terminated, 0);
  EXPECT_EQ(form1->Edit2.Text(), L"Vorlant");

  dialogs.asked.clear();
  dialogs.Answer(IDNO);
  Start();
  EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(SetupTest, SelfCheckAnsweredYesWritesTheValueAndEnds) {
  UnmarkSetup();
  dialogs.Answer(IDYES);
  // The program ends inside page 1's creation; no other page follows.
  form1 = std::make_unique<TForm1>(SetupPath());
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[1].kind, DialogRequest::Message);
  EXPECT_EQ(dialogs.asked[1].text, L"Wendrix ok,чтобы изменения вступили в силу,Запустите снова программу");
  EXPECT_EQ(terminated, 1);
  // Nothing of the start after the check ran.
  EXPECT_EQ(form1->Edit1.Text(), L"");
  HKEY h;
  EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, InstallKey, 0, KEY_READ, &h), ERROR_SUCCESS);
  auto values = LayerValuesUnder(dist + L"\\setup");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].name, dist + L"\\setup");
  EXPECT_EQ(values[0].type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(values[0].data, RunAsAdminBytes());

  // Started again: no question.
  dialogs.asked.clear();
  terminated = 0;
  Start();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(terminated, 0);
}

TEST_F(SetupTest, MissingReadMeIsReportedBeforePage1Shows) {
  DeleteFileW((files + L"Nuvalox_Read_me.txt").c_str());
  Start();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], L"Нет файла " + files + L"Nuvalox_Read_me.txt");
  EXPECT_FALSE(form1->Visible());
  EXPECT_EQ(form3->Memo1.Text(), L"");
}
}  // namespace
