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
