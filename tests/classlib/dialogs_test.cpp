#include <gtest/gtest.h>

#include "application.h"
#include "dialogs.h"
#include "scripted_dialogs.h"

namespace {
TEST(ApplicationTitle, IsTheFileNameUpToItsFirstDotLowerCasedAfterTheFirstLetter) {
  EXPECT_EQ(ApplicationTitle(), L"classlib_tests");  // the first letter keeps its case
}

TEST(Dialogs, PlainBoxesCarryTheTitleAndQuestionsTheirOwnCaption) {
  ScriptedDialogs dialogs;
  dialogs.Answer(IDOK);
  dialogs.Answer(IDNO);
  ShowMessage(L"Сохранено");
  int answer = ShowMessageBox(nullptr, L"Сохранить пароль?", L"Хранить пароль не безопасно",
                              MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
  EXPECT_EQ(answer, IDNO);
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Message);
  EXPECT_EQ(dialogs.asked[0].caption, ApplicationTitle());
  EXPECT_EQ(dialogs.asked[0].flags, static_cast<UINT>(MB_OK));
  EXPECT_EQ(dialogs.asked[1].text, L"Сохранить пароль?");
  EXPECT_EQ(dialogs.asked[1].flags, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2));
}
}  // namespace

namespace {
TEST(Dialogs, ConfirmationPasswordAndOpenFileGoThroughTheSeam) {
  ScriptedDialogs dialogs;
  dialogs.Answer(IDCANCEL);
  dialogs.Answer(IDOK, L"typed");
  dialogs.Answer(IDCANCEL, L"typed");
  dialogs.Answer(IDOK, L"C:\\a.txt");
  EXPECT_FALSE(ConfirmDialog(L"Выйти?"));
  EXPECT_EQ(AskPassword(nullptr, L"login:me", L"Введите пароль"), L"typed");
  EXPECT_EQ(AskPassword(nullptr, L"login:me", L"Введите пароль"), L"");  // Cancel gives nothing
  std::wstring file;
  EXPECT_TRUE(ChooseOpenFile(nullptr, file));
  EXPECT_EQ(file, L"C:\\a.txt");
  ASSERT_EQ(dialogs.asked.size(), 4u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Confirm);
  EXPECT_EQ(dialogs.asked[0].caption, L"Confirm");
  EXPECT_EQ(dialogs.asked[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(dialogs.asked[1].kind, DialogRequest::Password);
  EXPECT_EQ(dialogs.asked[1].caption, L"login:me");
  EXPECT_EQ(dialogs.asked[1].text, L"Введите пароль");
  EXPECT_EQ(dialogs.asked[3].kind, DialogRequest::OpenFile);
}
}  // namespace
