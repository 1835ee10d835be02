#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "dialogs.h"
#include "program.h"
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

namespace {
// What a timer does to the real password dialog once it is open: it types into the entry and
// presses a button, once. (A real dialog takes about 2 s to go away under Wine and Xvfb: two
// cases only.)
struct PasswordScript {
  std::wstring typed;
  WPARAM button = IDOK;
  bool done = false;
  std::wstring caption, prompt;
} script;

BOOL CALLBACK TakeDialog(HWND w, LPARAM found) {
  wchar_t name[16] = L"";
  GetClassNameW(w, name, 16);
  if (std::wstring(name) != L"#32770") return TRUE;
  *reinterpret_cast<HWND*>(found) = w;
  return FALSE;
}

std::wstring TextOf(HWND w) {
  wchar_t text[256] = L"";
  GetWindowTextW(w, text, 256);
  return text;
}

// Runs inside the dialog's own modal loop.
void CALLBACK TypeAndPress(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog || script.done) return;
  script.done = true;
  script.caption = TextOf(dialog);
  script.prompt = TextOf(FindWindowExW(dialog, nullptr, L"Static", nullptr));
  SetWindowTextW(FindWindowExW(dialog, nullptr, L"Edit", nullptr), script.typed.c_str());
  PostMessageW(dialog, WM_COMMAND, script.button, 0);
}

TEST(Dialogs, RealPasswordDialogHandsBackTheTypedTextOnOkOnly) {
  struct Case {
    std::wstring typed;
    WPARAM button;
    std::wstring answer;
  } cases[] = {
      {L"пароль 1", IDOK, L"пароль 1"},
      {L"пароль 2", IDCANCEL, L""},
  };
  for (const Case& c : cases) {
    script = PasswordScript{};
    script.typed = c.typed;
    script.button = c.button;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, TypeAndPress);
    const std::wstring answer = AskPassword(nullptr, L"login:проба", L"Введите пароль");
    KillTimer(nullptr, timer);
    ASSERT_TRUE(script.done) << "the dialog did not open";
    EXPECT_EQ(script.caption, L"login:проба");
    EXPECT_EQ(script.prompt, L"Введите пароль");
    EXPECT_EQ(answer, c.answer);
  }
}
}  // namespace
