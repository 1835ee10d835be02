// Pages 2 and 3 where they write no shortcut: missing tools, the Send-To editor, the FTP
// server's start and the closing messages.
#include "files.h"
#include "setup_fixture.h"

namespace {
// Each test begins with the three pages built and page 1 filled in, but nothing installed. From
// there Button1 of page 1 installs and leads to page 2, while Button3 goes straight to page 3
// without installing.
class PagesTest : public SetupTest {
protected:
  void SetUp() override {
    Start();
    // The trailing backslash lets the tests append names directly, as in installDir +
    // L"Files\\Nuvalox.exe".
    installDir = dir.Path() + L"\\X\\";
    ShowPage1(installDir, L"Backup");
  }
  std::wstring MissingTool(const wchar_t* name) const {
    return L"Ошибка: Нет файла - " + files + name + L" , возможно его удалил антивирус";
  }
  std::wstring installDir;
};

TEST_F(PagesTest, Page2WithAllBoxesClearOnlyMovesOn) {
  form1->Button1.Click();
  form2->CheckBox1.SetChecked(false);
  form2->CheckBox2.SetChecked(false);
  form2->CheckBox3.SetChecked(false);
  form2->Button1.Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_FALSE(form2->Visible());
  EXPECT_TRUE(form3->Visible());
  EXPECT_TRUE(NothingStarted());
}

TEST_F(PagesTest, Page2WithoutTheElevationToolStaysWhateverTheOtherBoxesSay) {
  DeleteFileW((files + L"WENDRIX.exe").c_str());
  form1->Button1.Click();
  // CheckBox1 keeps its starting state in both passes, so the pass with the other two clear shows
  // that this box alone needs the tool.
  for (bool others : {true, false}) {
    form2->CheckBox2.SetChecked(others);
    form2->CheckBox3.SetChecked(others);
    form2->Button1.Click();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], MissingTool(L"WENDRIX.exe"));
    // Messages() gathers everything asked so far; without clearing, the second pass would count
    // two.
    dialogs.asked.clear();
    EXPECT_TRUE(form2->Visible());
    EXPECT_FALSE(form3->Visible());
  }
  // Pressed again with the box cleared, it moves on.
  form2->CheckBox1.SetChecked(false);
  form2->Button1.Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_TRUE(form3->Visible());
}

TEST_F(PagesTest, SendToEditorButtonStartsTheDistributionsEditorOrReportsItMissing) {
  form1->Button1.Click();
  form2->Button3.Click();
  StartRecord started;
  ASSERT_TRUE(WaitForStart(started));
  // The recorder's folder tells which copy ran: the distribution's, not the one page 1 has just
  // installed under installDir.
  EXPECT_EQ(EnsureTrailingBackslash(started.folder), files);
  EXPECT_TRUE(started.args.empty());
  EXPECT_TRUE(form2->Visible());

  ASSERT_TRUE(DeleteStartedProgram(files + L"Quillarn.exe"));
  form2->Button3.Click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], MissingTool(L"Quillarn.exe"));
  EXPECT_TRUE(form2->Visible());
}

TEST_F(PagesTest, ServerButtonStartsTheInstalledServerProgramAnyNumberOfTimes) {
  // Button3 installs nothing and the fixture's distribution has no such program, so the test puts
  // the recorder there itself.
  PlaceRecorder(installDir + L"Files\\Nuvalox.exe");
  form1->Button3.Click();
  for (int i = 0; i < 2; ++i) {
    form3->Button2.Click();
    StartRecord started;
    // WaitForStart deletes the record it has read, so the second pass succeeds only if the second
    // click starts the program again.
    ASSERT_TRUE(WaitForStart(started));
    EXPECT_EQ(EnsureTrailingBackslash(started.folder), installDir + L"Files\\");
    EXPECT_TRUE(started.args.empty());
    EXPECT_TRUE(form3->Visible());
  }
  // A missing server program is not reported.
  ASSERT_TRUE(DeleteStartedProgram(installDir + L"Files\\Nuvalox.exe"));
  form3->Button2.Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(terminated, 0);
}

TEST_F(PagesTest, Page3WithoutTheElevationToolStaysAndDoesNotEnd) {
  DeleteFileW((files + L"WENDRIX.exe").c_str());
  form1->Button3.Click();
  form3->Button1.Click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], MissingTool(L"WENDRIX.exe"));
  EXPECT_EQ(terminated, 0);
  EXPECT_TRUE(form3->Visible());

  dialogs.asked.clear();
  form3->CheckBox1.SetChecked(false);
  form3->CheckBox2.SetChecked(false);
  form3->Button1.Click();
  EXPECT_EQ(terminated, 1);
  // Only the first message is compared, because hints that depend on page 2's boxes may follow it.
  EXPECT_EQ(Messages().front(), L"Инсталляция программы закончена");
}

TEST_F(PagesTest, ClosingMessagesFollowPage2sBoxes) {
  // The Send-To hint comes before the desktop one. Both hint constants end in an opening mark, so
  // each case adds the name typed on page 1 and the closing quote or parenthesis.
  const struct {
    bool sendTo, desktop;
    std::vector<std::wstring> messages;
  } cases[] = {
      {true, false, {L"Инсталляция программы закончена", kSendToHint + L"Backup\""}},
      {false, false, {L"Инсталляция программы закончена"}},
      {true, true, {L"Инсталляция программы закончена", kSendToHint + L"Backup\"", kDesktopHint + L"Backup)"}},
      {false, true, {L"Инсталляция программы закончена", kDesktopHint + L"Backup)"}},
  };
  // With both boxes clear page 3 can finish; the end is only counted, so one form serves all four
  // cases.
  form3->CheckBox1.SetChecked(false);
  form3->CheckBox2.SetChecked(false);
  for (const auto& c : cases) {
    dialogs.asked.clear();
    terminated = 0;
    form2->CheckBox2.SetChecked(c.sendTo);
    form2->CheckBox3.SetChecked(c.desktop);
    form3->Button1.Click();
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(terminated, 1);
  }
}

// Page 2's boxes are left as created, which gives the same messages as the {true, false} case
// above.
TEST_F(PagesTest, StraightFromPage1TheClosingMessagesGiveTheSendToHintOnly) {
  form1->Button3.Click();
  form3->CheckBox1.SetChecked(false);
  form3->CheckBox2.SetChecked(false);
  form3->Button1.Click();
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Инсталляция программы закончена", kSendToHint + L"Backup\""}));
  EXPECT_FALSE(FileExists(installDir));
}
}  // namespace
