// The copy options window: filled from the saved options, the power-off rule, save, and
// starting a run from it.
#include <windows.h>

#include "Unit1.h"
#include "Unit2.h"
#include "copier_fixture.h"
#include "syserror.h"

namespace {
// Holds the main window and the options window for one test and publishes them in the globals
// Form1 and Form2. No real copy runs: Open swaps the start button's handler for one that counts,
// so a test reads from runs whether the options window asked for a copy.
class OptionsTest : public CopierTest {
protected:
  // A null optionFile leaves the settings folder as it is, so a second Open in one test starts
  // from what the first one saved. The file has to be written before the windows are built,
  // because the tests expect the boxes to be filled without showing the window.
  void Open(const std::string* optionFile = nullptr) {
    if (optionFile) dir.File(L"Vorlant.option", *optionFile);
    form1 = Start();
    Form1 = form1.get();
    form2 = std::make_unique<TForm2>();
    Form2 = form2.get();
    // Stands in for the copy run behind "Старт копирования".
    form1->Button2.OnClick = [this] {
      ++runs;
      form2->Show();  // a run may show the options window again
    };
  }
  // The globals are cleared here because the windows they point to are destroyed with the fixture,
  // after TearDown.
  void TearDown() override {
    Form2 = nullptr;
    Form1 = nullptr;
  }
  // The order matches the option file: byte n holds the state of CheckBox n.
  std::vector<bool> Boxes() const {
    return {form2->CheckBox1.Checked(), form2->CheckBox2.Checked(), form2->CheckBox3.Checked(),
            form2->CheckBox4.Checked(), form2->CheckBox5.Checked()};
  }

  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
  int runs = 0;
};

TEST_F(OptionsTest, BoxesStartAsTheSavedOptionsSay) {
  struct Case {
    const char* name;
    bool withFile;
    // The length is passed with each literal because the bytes contain zeros; without it
    // "\1\0\1\0\0" would end at the first zero and give one byte. The second case has boxes 1 and
    // 3 set together, so loading shows the saved pair as it is and does not apply the power-off
    // rule.
    std::string bytes;
    std::vector<bool> boxes;
  } cases[] = {
      {"no file", false, "", {false, false, false, false, false}},
      {"power-off and report both set", true, std::string("\1\0\1\0\0", 5), {true, false, true, false, false}},
      {"all set", true, std::string("\1\1\1\1\1", 5), {true, true, true, true, true}},
      {"move and tray", true, std::string("\0\1\0\0\1", 5), {false, true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case wrote, so the no-file case holds wherever it stands in the
    // table.
    DeleteFileW(Setting(L".option").c_str());
    Open(c.withFile ? &c.bytes : nullptr);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_FALSE(form2->Visible());
  }
}

TEST_F(OptionsTest, WindowCaptionAndOuterSize) {
  Open();
  EXPECT_EQ(form2->Caption(), L"Опции копирования");
  RECT r;
  GetWindowRect(form2->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 625);
  EXPECT_EQ(r.bottom - r.top, 244);
}

// Width of Text in Control's own font, in pixels.
int TextWidth(HWND control, const std::wstring& text) {
  // A control that reports no font is measured in the context's default, the system font. The old
  // font goes back in before the context is released.
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

TEST_F(OptionsTest, EveryCaptionShowsWhole) {
  Open();
  RECT client;
  GetClientRect(form2->Handle(), &client);
  // Beside its caption a check box needs its box (as wide as a menu check mark), the gap before
  // the caption and the focus frame; a button its edges.
  const int box = GetSystemMetrics(SM_CXMENUCHECK) + 6;
  const struct {
    TControl* control;
    int besideText;
  } controls[] = {{&form2->CheckBox1, box}, {&form2->CheckBox2, box}, {&form2->CheckBox3, box},
                  {&form2->CheckBox4, box}, {&form2->CheckBox5, box}, {&form2->Button1, 8},
                  {&form2->Button3, 8}};
  for (const auto& c : controls) {
    SCOPED_TRACE(testing::PrintToString(c.control->Text()));
    RECT r;
    GetWindowRect(c.control->Handle(), &r);
    // Converts both corners from screen to client coordinates. The width check would work without
    // this, but r.right is compared with the client area's right edge, which counts from the
    // window's own origin.
    MapWindowPoints(nullptr, form2->Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_LE(TextWidth(c.control->Handle(), c.control->Text()) + c.besideText, r.right - r.left);
    EXPECT_LE(r.right, client.right);
  }
}

TEST_F(OptionsTest, PowerOffUnchecksReportUncheckingItChangesNothing) {
  Open();
  // The report box is checked first, so that checking power-off has something to clear. The rule
  // works in one direction only: checking the report box afterwards leaves power-off checked.
  form2->CheckBox3.SetChecked(true);
  form2->CheckBox1.SetChecked(true);
  EXPECT_FALSE(form2->CheckBox3.Checked());
  form2->CheckBox3.SetChecked(true);
  EXPECT_TRUE(form2->CheckBox1.Checked());  // both may end up checked
  form2->CheckBox1.SetChecked(false);
  EXPECT_TRUE(form2->CheckBox3.Checked());
}

TEST_F(OptionsTest, SaveWritesTheFiveStatesAndTheNextStartShowsThem) {
  Open();
  form2->CheckBox1.SetChecked(true);
  form2->CheckBox4.SetChecked(true);
  form2->CheckBox5.SetChecked(true);
  form2->Show();
  form2->Button3.Click();
  EXPECT_EQ(ReadFileBytes(Setting(L".option")), std::string("\1\0\0\1\1", 5));
  // Saving updates the shared CopyOptions as well as the file, and leaves the window open.
  EXPECT_TRUE(CopyOptions.ExitAfterCopy);
  EXPECT_TRUE(form2->Visible());
  EXPECT_TRUE(dialogs.asked.empty());

  // New windows with no bytes given, so the states can only come from the file just saved.
  Open();
  EXPECT_EQ(Boxes(), (std::vector<bool>{true, false, false, true, true}));
}

TEST_F(OptionsTest, SaveThatCannotWriteTheFileSaysSoAndKeepsTheStates) {
  Open();
  // A folder under the option file's name makes opening it for writing fail with access denied.
  ASSERT_TRUE(CreateDirectoryW(Setting(L".option").c_str(), nullptr));
  form2->CheckBox2.SetChecked(true);
  form2->Button3.Click();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text,
            L"Не удалось сохранить файл - " + Setting(L".option") + L"\n" + SystemErrorText(ERROR_ACCESS_DENIED));
  // The states are taken into CopyOptions even though the write failed, so they still hold for
  // this session.
  EXPECT_TRUE(CopyOptions.DeleteSources);
  EXPECT_TRUE(form2->CheckBox2.Checked());
  RemoveDirectoryW(Setting(L".option").c_str());
}

TEST_F(OptionsTest, StartRunsTheCopyWhenNoneIsUnderWay) {
  Open();
  form2->Show();
  form2->Button1.Click();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_FALSE(form2->Visible());  // hidden again after the run showed it
}

TEST_F(OptionsTest, StartDuringARunSaysSoAndLeavesTheRunAlone) {
  struct Case {
    const char* name;
    // CopyIdle is false in both cases. The second leaves Button2 enabled, so the refusal cannot
    // rest on the button's state alone.
    bool button2Enabled;
    bool copyIdle;
  } cases[] = {
      {"uploading: start button disabled", false, false},
      {"preparing: question or connection still under way", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    dialogs.asked.clear();
    form1->Button2.SetEnabled(c.button2Enabled);
    CopyIdle = c.copyIdle;
    form2->Show();
    form2->Button1.Click();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Message);
    EXPECT_EQ(dialogs.asked[0].text, L"Копирование уже идет");
    EXPECT_FALSE(form2->Visible());
    // CopyIdle is a global that outlives the windows; left false, it would make the next Open
    // start with a copy seemingly under way.
    CopyIdle = true;
  }
}

TEST_F(OptionsTest, MainWindowButtonShowsTheWindowAndTheCloseBoxHidesIt) {
  Open();
  form1->Button6.Click();
  EXPECT_TRUE(form2->Visible());
  // Closing must hide the window and not destroy it, since the next click on Button6 shows the
  // same form2 object again.
  SendMessageW(form2->Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form2->Visible());
  EXPECT_EQ(terminated, 0);
  form1->Button6.Click();
  EXPECT_TRUE(form2->Visible());
}
}  // namespace
