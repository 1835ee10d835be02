#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "application.h"
#include "buttons.h"
#include "edits.h"
#include "exceptions.h"
#include "form.h"
#include "labels.h"
#include "lists.h"
#include "menus.h"
#include "program.h"
#include "progressbar.h"
#include <commctrl.h>
#include "scripted_dialogs.h"
#include "timer.h"

namespace {
// A small window with one control of each family; real, hidden.
class TTestForm : public TForm {
public:
  TTestForm() : TForm(L"Проба", 400, 300) {
    File.Add(Open);
    File.Add(Quit);
    Menu.Add(File);
    SetMenu(Menu);
    List.PopupMenu = &Popup;
    Popup.Add(Remove);
  }
  TEdit Edit{*this};
  TMemo Memo{*this};
  TButton Button{*this, L"Старт"};
  TCheckBox Check{*this, L"Пассивный режим"};
  TStaticText Static{*this, L"красный"};
  TComboBox Combo{*this};
  TListBox List{*this};
  TProgressBar Progress{*this};
  TMainMenu Menu;
  TMenuItem File{L"Файл"};
  TMenuItem Open{L"Открыть"};
  TMenuItem Quit{L"Выход"};
  TPopupMenu Popup{*this};
  TMenuItem Remove{L"Удалить"};
  TTimer Timer{*this, 10};

  // What a control's notification to its window looks like.
  void Notify(TControl& c, WORD code) {
    SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(c.Handle()));
  }
};

TEST(Form, IsCreatedHiddenWithTheClientSizeAskedDespiteItsMenu) {
  TTestForm form;
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Caption(), L"Проба");
  SIZE size = form.ClientSize();
  EXPECT_EQ(size.cx, 400);
  EXPECT_EQ(size.cy, 300);
  EXPECT_EQ(GetWindowLongPtrW(form.Handle(), GWL_STYLE) & WS_THICKFRAME, 0);  // fixed border
  form.Show();
  EXPECT_TRUE(form.Visible());
}

TEST(Form, CloseRequestHidesUnlessTheFormHandlesIt) {
  TTestForm form;
  form.Show();
  SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(IsWindow(form.Handle()));

  int asked = 0;
  form.OnClose = [&] { ++asked; };
  form.Show();
  SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form.Visible());
}

TEST(Form, AnExceptionFromAHandlerEndsOnlyThatHandlerAndIsShown) {
  ScriptedDialogs dialogs;
  TTestForm form;
  int after = 0;
  form.Button.OnClick = [&] {
    ++after;
    throw EInOutError(L"Ошибка записи");
  };
  form.Notify(form.Button, BN_CLICKED);
  form.Button.OnClick = [&] { throw std::runtime_error("plain"); };
  form.Notify(form.Button, BN_CLICKED);
  form.Button.OnClick = [&] { ++after; };
  form.Notify(form.Button, BN_CLICKED);
  EXPECT_EQ(after, 2);  // the program went on
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Error);
  EXPECT_EQ(dialogs.asked[0].text, L"Ошибка записи");
  EXPECT_EQ(dialogs.asked[0].caption, ApplicationTitle());
  EXPECT_EQ(dialogs.asked[1].text, L"plain");
}

TEST(Controls, CheckBoxClickRunsForUserAndProgramChangesOnly) {
  TTestForm form;
  int clicks = 0;
  form.Check.OnClick = [&] { ++clicks; };
  form.Check.SetChecked(true);
  form.Check.SetChecked(true);  // no change, no click
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(form.Check.Checked());
  form.Notify(form.Check, BN_CLICKED);
  EXPECT_EQ(clicks, 2);
}

TEST(Controls, EditMemoAndStaticTextHoldWhatTheyAreGiven) {
  TTestForm form;
  form.Edit.SetText(L"Исходящая папка");
  EXPECT_EQ(form.Edit.Text(), L"Исходящая папка");
  form.Edit.SetPasswordChar(L'*');
  EXPECT_EQ(form.Edit.PasswordChar(), L'*');
  EXPECT_EQ(form.Edit.Text(), L"Исходящая папка");  // the mask shows, the text stays

  auto lines = form.Memo.Lines();
  EXPECT_EQ(lines.Count(), 0);
  lines.Add(L"первая");
  lines.Add(L"");
  lines.Add(L"третья");
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines[0], L"первая");
  EXPECT_EQ(lines[1], L"");
  EXPECT_EQ(lines[2], L"третья");
  // A line wider than the memo wraps on screen and still counts once.
  lines.Add(std::wstring(2000, L'ж'));
  EXPECT_EQ(lines.Count(), 4);
  // A text that the program set without a final break: the next line still gets its own row.
  form.Memo.SetText(L"без перевода");
  lines.Add(L"следующая");
  EXPECT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines[1], L"следующая");
  lines.Clear();
  // A long run's log: far past the control's default limit of about 32 K characters.
  for (int i = 0; i < 1500; ++i) lines.Add(L"19-12-2026 3:45:07: Скопирован файл C:\\data\\" + std::to_wstring(i));
  EXPECT_EQ(lines.Count(), 1500);
  EXPECT_EQ(lines[1499], L"19-12-2026 3:45:07: Скопирован файл C:\\data\\1499");
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0);

  form.Static.SetFontColor(RGB(255, 0, 0));
  EXPECT_EQ(form.Static.FontColor(), RGB(255, 0, 0));
  form.Button.SetEnabled(false);
  EXPECT_FALSE(form.Button.Enabled());
}

TEST(Controls, ComboAndListKeepItemsInOrderAndTheComboItsText) {
  TTestForm form;
  form.Combo.SetText(L"/");
  form.Combo.Items().Add(L"/upload");
  form.Combo.Items().Add(L"/загрузка");
  form.Combo.Items().Add(L"/a");
  EXPECT_EQ(form.Combo.Text(), L"/");
  ASSERT_EQ(form.Combo.Items().Count(), 3);
  EXPECT_EQ(form.Combo.Items()[1], L"/загрузка");
  EXPECT_EQ(form.Combo.Items()[2], L"/a");  // unsorted
  form.Combo.Items().Clear();
  EXPECT_EQ(form.Combo.Items().Count(), 0);
  EXPECT_EQ(form.Combo.Text(), L"/");

  EXPECT_EQ(form.List.ItemIndex(), -1);
  form.List.Items().Add(L"b");
  form.List.Items().Add(L"a");
  form.List.Items().Insert(0, L"c");
  form.List.SetItemIndex(2);
  EXPECT_EQ(form.List.ItemIndex(), 2);
  EXPECT_EQ(form.List.Items()[2], L"a");
  form.List.Items().Delete(0);
  EXPECT_EQ(form.List.Items()[0], L"b");
}

std::vector<std::wstring> ItemTexts(const TItems& items) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < items.Count(); ++i) texts.push_back(items[i]);
  return texts;
}

// Filled in one update: everything in order, empty rows and duplicates too, what was there
// replaced, and the combo box's edit text kept.
TEST(Controls, ListsFillInOneUpdate) {
  using Texts = std::vector<std::wstring>;
  const Texts texts{L"/b", L"", L"/b", L"/загрузка"};
  TTestForm form;
  form.Show();
  form.Combo.SetText(L"/typed");
  form.Combo.Items().Add(L"/old");
  form.Combo.Items().Assign(texts);
  EXPECT_EQ(ItemTexts(form.Combo.Items()), texts);
  EXPECT_EQ(form.Combo.Text(), L"/typed");
  form.Combo.Items().AddStrings({L"/c"});
  EXPECT_EQ(ItemTexts(form.Combo.Items()), (Texts{L"/b", L"", L"/b", L"/загрузка", L"/c"}));

  form.List.Items().Add(L"/old");
  form.List.Items().Assign(texts);
  EXPECT_EQ(ItemTexts(form.List.Items()), texts);
  form.List.Items().AddStrings({L"/c", L"/d"});
  EXPECT_EQ(ItemTexts(form.List.Items()), (Texts{L"/b", L"", L"/b", L"/загрузка", L"/c", L"/d"}));
}

// A number rides on each item, through replacing, exchanging and moving items around it.
TEST(Controls, ItemNumbersStayWithTheirItems) {
  TTestForm form;
  TItems items = form.List.Items();
  items.AddStrings({L"a", L"b", L"c"});
  items.SetData(0, 10);
  items.SetData(2, 30);
  form.List.SetItemIndex(2);
  items.Put(0, L"A");
  EXPECT_EQ(items.Data(0), 10);
  items.Exchange(0, 2);
  EXPECT_EQ(ItemTexts(items), (std::vector<std::wstring>{L"c", L"b", L"A"}));
  EXPECT_EQ(items.Data(0), 30);
  EXPECT_EQ(items.Data(2), 10);
  EXPECT_EQ(form.List.ItemIndex(), 2);
  items.Delete(1);
  items.Insert(0, L"new");
  EXPECT_EQ(items.Data(0), 0);
  EXPECT_EQ(items.IndexOfData(10), 2);
  EXPECT_EQ(items.IndexOfData(99), -1);
  EXPECT_THROW(items.Exchange(2, 3), EListError);
  EXPECT_EQ(ItemTexts(items), (std::vector<std::wstring>{L"new", L"c", L"A"}));
}

TEST(Controls, ProgressPositionStaysWithinTheRange) {
  TTestForm form;
  form.Progress.SetRange(0, 1000);
  const struct {
    int set, got;
  } cases[] = {{500, 500}, {-5, 0}, {1001, 1000}, {1000, 1000}};
  for (const auto& c : cases) {
    form.Progress.SetPosition(c.set);
    EXPECT_EQ(form.Progress.Position(), c.got) << c.set;
    form.Progress.FlushDisplay();
    EXPECT_EQ(SendMessageW(form.Progress.Handle(), PBM_GETPOS, 0, 0), c.got) << c.set;
  }
  form.Progress.SetMax(100);  // a smaller range pulls the position in
  EXPECT_EQ(form.Progress.Position(), 100);
}

// Lets messages run until Done holds or five seconds have passed.
bool PumpUntil(const std::function<bool()>& done) {
  const ULONGLONG limit = GetTickCount64() + 5000;
  while (!done()) {
    if (GetTickCount64() > limit) return false;
    Application.ProcessMessages();
    Sleep(1);
  }
  return true;
}

// A run changes its log and bars far more often than it is worth repainting; the windows
// catch up by themselves once messages run, with every line in order and the exact values.
TEST(Controls, ABurstOfChangesReachesTheWindowsByItself) {
  TTestForm form;
  form.Show();
  for (int i = 0; i < 300; ++i) {
    form.Memo.Lines().Add(L"строка " + std::to_wstring(i));
    form.Progress.SetRange(0, 1000 + i);
    form.Progress.SetPosition(i * 3);
  }
  form.Progress.SetPosition(0);
  std::wstring expected;
  for (int i = 0; i < 300; ++i) expected += L"строка " + std::to_wstring(i) + L"\r\n";
  EXPECT_TRUE(PumpUntil([&] { return WindowText(form.Memo.Handle()) == expected; }));
  EXPECT_TRUE(PumpUntil([&] {
    return SendMessageW(form.Progress.Handle(), PBM_GETRANGE, FALSE, 0) == 1299 &&
           SendMessageW(form.Progress.Handle(), PBM_GETPOS, 0, 0) == 0;
  }));
  // Reading goes through the waiting lines: a line just added is there at once.
  form.Memo.Lines().Add(L"последняя");
  EXPECT_EQ(form.Memo.Lines()[300], L"последняя");
}

TEST(Menus, ItemsRunTheirClickThroughTheirWindow) {
  TTestForm form;
  int opened = 0, quit = 0, removed = 0;
  form.Open.OnClick = [&] { ++opened; };
  form.Quit.OnClick = [&] { ++quit; };
  form.Remove.OnClick = [&] { ++removed; };
  HMENU bar = GetMenu(form.Handle());
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(file), 2);
  wchar_t caption[64] = L"";
  GetMenuStringW(file, 1, caption, 64, MF_BYPOSITION);
  EXPECT_STREQ(caption, L"Выход");
  SendMessageW(form.Handle(), WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(file));
  SendMessageW(form.Handle(), WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(form.Popup.Handle()));
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(removed, 1);
}

TEST(Application, ProcessMessagesRunsWhatIsQueuedAndTimersFire) {
  TTestForm form;
  int clicks = 0, ticks = 0;
  form.Button.OnClick = [&] { ++clicks; };
  form.Timer.OnTimer = [&] { ++ticks; };
  PostMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(form.Button.Handle()));
  EXPECT_EQ(clicks, 0);
  Application.ProcessMessages();
  EXPECT_EQ(clicks, 1);

  form.Timer.SetEnabled(true);
  for (int i = 0; i < 500 && ticks == 0; ++i) {
    Sleep(5);
    Application.ProcessMessages();
  }
  EXPECT_GT(ticks, 0);
  form.Timer.SetEnabled(false);
  int stopped = ticks;
  Sleep(50);
  Application.ProcessMessages();
  EXPECT_EQ(ticks, stopped);
}

TEST(Application, SplitsTheCommandLineAsTheRunTimeDoes) {
  const struct {
    const wchar_t* line;
    std::vector<std::wstring> arguments;
  } cases[] = {
      {L"Vorlant.exe", {}},
      {L"\"C:\\Program Files\\Vorlant.exe\" D:\\photos", {L"D:\\photos"}},
      {L"V.exe \"D:\\My photos\" second", {L"D:\\My photos", L"second"}},
      {L"V.exe   a\"b c\"d  ", {L"ab cd"}},
      {L"WENDRIX.exe", {}},
      {L"\"C:\\Program Files\\WENDRIX.exe\"", {}},
      {L"WENDRIX.exe \"\"", {}},
      {L"WENDRIX.exe \"\" \"C:\\A B\\v.exe\"", {L"C:\\A B\\v.exe"}},
      {L"WENDRIX.exe \"C:\\A B\\v.exe\" nomessage", {L"C:\\A B\\v.exe", L"nomessage"}},
      {L"WENDRIX.exe C:\\A B\\v.exe", {L"C:\\A", L"B\\v.exe"}},
      {L"WENDRIX.exe \"C:\\Tools\\\" x", {L"C:\\Tools\\", L"x"}},  // a backslash escapes nothing
      {L"WENDRIX.exe  a\t\"b\"c\"d e\"  ", {L"a", L"bcd e"}},
      {L"WENDRIX.exe \"open", {L"open"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

// Each window, once closed, is destroyed; only the main form's end ends the loop of Run.
TEST(Application, RunEndsWhenTheMainFormsWindowIsDestroyed) {
  TTestForm main;
  TTestForm other;
  main.OnClose = [&] { DestroyWindow(main.Handle()); };
  other.OnClose = [&] { DestroyWindow(other.Handle()); };
  PostMessageW(other.Handle(), WM_CLOSE, 0, 0);
  PostMessageW(main.Handle(), WM_CLOSE, 0, 0);
  static bool timedOut;
  timedOut = false;
  const UINT_PTR limit = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
    timedOut = true;
    PostQuitMessage(0);
  });
  Application.Run(main);
  KillTimer(nullptr, limit);
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(IsWindow(other.Handle()));
  EXPECT_FALSE(IsWindow(main.Handle()));
}

TEST(Application, TerminateEndsThroughItsHandler) {
  int ended = 0;
  Application.SetTerminateHandler([&] { ++ended; });
  Application.Terminate();
  Application.SetTerminateHandler(nullptr);
  EXPECT_EQ(ended, 1);
}
}  // namespace
