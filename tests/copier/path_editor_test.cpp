// The destination-folder editor: opening from the main menu, the add and change dialogs,
// delete, reordering, and saving into ".path" and the main window's destination list.
#include <windows.h>

#include <functional>

#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "copier_fixture.h"

namespace {
using Rows = std::vector<std::wstring>;

// Drives the editor (form3), the add dialog (form4) and the change dialog (form5) through window
// messages. The rows live in several places: opening reads the file into PathList and the list
// box, edits touch only the list box, and a save carries its rows to PathList, then to the file,
// then to the main window's ComboBox1. The tests compare these places to see how far an action
// got.
class PathEditorTest : public CopierTest {
protected:
  // The copier's windows as its main block makes them, the file ".path" holding Bytes.
  void Start(const std::string* pathFile = nullptr) {
    // A null pathFile writes nothing, so a file already there stays. An empty string is different:
    // it makes an empty file.
    if (pathFile) dir.File(L"Vorlant.path", *pathFile);
    // The base class name is needed because the Start declared here hides the inherited one.
    form1 = CopierTest::Start();
    Form1 = form1.get();
    form3 = std::make_unique<TForm3>();
    Form3 = form3.get();
    form4 = std::make_unique<TForm4>();
    Form4 = form4.get();
    form5 = std::make_unique<TForm5>();
    Form5 = form5.get();
  }
  // Started with the rows in ".path" and the editor open.
  void StartOpen(const std::string& pathFile) {
    // Messages from starting and opening are dropped, so a test counts only those it causes
    // itself.
    Start(&pathFile);
    OpenEditor();
    dialogs.asked.clear();
  }
  // Clears the globals before the fixture destroys the windows they point to.
  void TearDown() override {
    Form5 = nullptr;
    Form4 = nullptr;
    Form3 = nullptr;
    Form1 = nullptr;
  }

  // "Сервис" / "Редактор Папок назначения", as the menu reports the choice to the window.
  void OpenEditor() {
    // Index 1 is the second menu of the bar. The message carries the item's position in wParam and
    // the menu's handle in lParam. SendMessageW returns once the window has handled it, so the
    // result can be checked on the next line.
    HMENU service = GetSubMenu(GetMenu(form1->Handle()), 1);
    SendMessageW(form1->Handle(), WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(service));
  }
  // A click as the button reports it to its window, so an error reaches the default error box.
  static void Click(TForm& form, TButton& button) {
    // The control id is 0, so the window has to find the button by the handle in lParam.
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button.Handle()));
  }
  // The editor's popup item at Position ("Создать ", "Изменить", "Удалить").
  void Choose(int position) {
    // The popup never appears on screen; the form gets the message that a real choice would send,
    // including a choice with no row selected.
    SendMessageW(form3->Handle(), WM_MENUCOMMAND, static_cast<WPARAM>(position),
                 reinterpret_cast<LPARAM>(form3->PopupMenu1.Handle()));
  }
  // The text is set after the first click because opening the dialog empties its field. If the
  // text is refused, the dialog stays open with the text in it and no row is added.
  void Add(const std::wstring& text) {
    Click(*form3, form3->Button1);
    form4->Edit1.SetText(text);
    Click(*form4, form4->Button1);
  }

  // Reads the list box and not PathList, so unsaved edits are included.
  Rows EditorRows() const {
    Rows rows;
    TItems items = form3->ListBox1.Items();
    for (int i = 0; i < items.Count(); ++i) rows.push_back(items[i]);
    return rows;
  }
  // Only the entries of the drop-down list; text typed into the combo box is not among them.
  Rows ComboItems() const {
    Rows rows;
    TItems items = form1->ComboBox1.Items();
    for (int i = 0; i < items.Count(); ++i) rows.push_back(items[i]);
    return rows;
  }
  std::vector<std::wstring> Messages() const {
    std::vector<std::wstring> texts;
    for (const DialogRequest& r : dialogs.asked) texts.push_back(r.text);
    return texts;
  }
  // The selected row counted from 0, or -1 when none is selected.
  int Selected() const { return form3->ListBox1.ItemIndex(); }

  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm3> form3;
  std::unique_ptr<TForm4> form4;
  std::unique_ptr<TForm5> form5;
};

TEST_F(PathEditorTest, WindowsStartHiddenWithTheirCaptionsAndSizesAndEmptyFields) {
  Start();
  struct Case {
    TForm* form;
    const wchar_t* caption;
    LONG width, height;
  } cases[] = {
      {form3.get(), L"Редактор путей", 794, 312},
      {form4.get(), L"Добавить ", 526, 82},
      {form5.get(), L"Изменить", 678, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.caption));
    EXPECT_EQ(c.form->Caption(), c.caption);
    // These are client sizes, without frame and title bar.
    EXPECT_EQ(c.form->ClientSize().cx, c.width);
    EXPECT_EQ(c.form->ClientSize().cy, c.height);
    EXPECT_FALSE(c.form->Visible());
  }
  EXPECT_EQ(form4->Edit1.Text(), L"");
  EXPECT_EQ(form5->Edit1.Text(), L"");
  HMENU popup = form3->PopupMenu1.Handle();
  ASSERT_EQ(GetMenuItemCount(popup), 3);
  // The first caption ends in a space, and the comparison is exact.
  const wchar_t* items[] = {L"Создать ", L"Изменить", L"Удалить"};
  for (int i = 0; i < 3; ++i) {
    wchar_t caption[64] = L"";
    GetMenuStringW(popup, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
    EXPECT_STREQ(caption, items[i]);
  }
}

TEST_F(PathEditorTest, OpeningShowsTheFileLinesAsTheyStand) {
  struct Case {
    const char* name;
    bool withFile;
    // CR LF, a lone LF and a lone CR each end a line, and a last line without an end still counts.
    // An end after the last line adds no row: "/a\r\n\r\n/a\r\n /b \r\n" gives four rows, the
    // second empty and the fourth with its spaces kept. Bytes above 127 are read as code page
    // 1251.
    std::string bytes;
    Rows rows;
  } cases[] = {
      {"no file", false, "", {}},
      {"empty file", true, "", {}},
      {"empty lines and duplicates kept", true, "/a\r\n\r\n/a\r\n /b \r\n", {L"/a", L"", L"/a", L" /b "}},
      {"LF and CR line ends, last line unended", true, "/a\n/b\r/c", {L"/a", L"/b", L"/c"}},
      {"code page 1251", true, "/\xe7\xe0\xe3\xf0\xf3\xe7\xea\xe0\r\n", {L"/загрузка"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(Setting(L".path").c_str());
    Start(c.withFile ? &c.bytes : nullptr);
    OpenEditor();
    // A missing file is no error: the editor opens empty and says nothing.
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(form3->Visible());
    EXPECT_EQ(EditorRows(), c.rows);
    EXPECT_EQ(PathList.Strings(), c.rows);
    EXPECT_EQ(Selected(), -1);
  }
}

TEST_F(PathEditorTest, OpeningAgainDropsUnsavedEditsAndTheSelection) {
  StartOpen("/a\r\n/b\r\n");
  // This row exists only in the list box. Opening again reads the two lines of the file, so it
  // disappears although the editor was never closed.
  Add(L"/c");
  form3->ListBox1.SetItemIndex(1);
  OpenEditor();
  EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/b"}));
  EXPECT_EQ(Selected(), -1);
  EXPECT_TRUE(form3->Visible());
}

TEST_F(PathEditorTest, AFileThatCannotBeReadIsReportedAndLeavesTheListsEmpty) {
  Start();
  std::wstring path = dir.File(L"Vorlant.path", "/a\r\n");
  // Another program writing the file, sharing it with nobody.
  HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  // A leftover entry, so that the count of 0 below proves PathList is emptied even when the
  // reading fails.
  PathList.Add(L"/old");
  OpenEditor();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Error);
  // Finding the text at position 0 makes this a prefix check; what follows it is left open, since
  // the system's own error text depends on the language.
  EXPECT_EQ(dialogs.asked[0].text.rfind(L"Cannot open file \"" + path + L"\". ", 0), 0u) << dialogs.asked[0].text;
  // The failure comes before the editor would be shown, so a closed editor stays closed.
  EXPECT_FALSE(form3->Visible());
  EXPECT_EQ(PathList.Count(), 0);

  // An editor already open stays open, emptied.
  CloseHandle(writer);
  OpenEditor();
  ASSERT_EQ(EditorRows(), (Rows{L"/a"}));
  writer = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  OpenEditor();
  CloseHandle(writer);
  // The list of messages was not cleared, so this counts the first failure and this one.
  EXPECT_EQ(dialogs.asked.size(), 2u);
  EXPECT_TRUE(form3->Visible());
  EXPECT_EQ(EditorRows(), Rows{});
}

TEST_F(PathEditorTest, AddTakesATextThatStartsWithASlash) {
  const std::wstring kNoName = L"Неизвестное имя папки";
  const std::wstring kNoSlash = L"имя папки  должно начинаться на \"/\"";
  // The only test on a text is its first character, which must be a slash. Nothing is trimmed, so
  // " /upload" is refused; backslashes and spaces further in, duplicates and a bare "/" are taken.
  // An empty text has a message of its own.
  struct Case {
    const wchar_t* text;
    const wchar_t* message;  // null: taken
  } cases[] = {
      {L"/upload", nullptr},
      {L"/", nullptr},
      {L"/a", nullptr},  // a duplicate of a row
      {L"/a b\\c", nullptr},
      {L"", kNoName.c_str()},
      {L"upload", kNoSlash.c_str()},
      {L" /upload", kNoSlash.c_str()},
      {L"\\upload", kNoSlash.c_str()},
  };
  StartOpen("/a\r\n/b\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    OpenEditor();  // the rows of the file again
    // A refused text leaves the dialog open, so it is hidden to give each case the same start.
    form4->Hide();
    dialogs.asked.clear();
    // Selects a row so that the check below can show that neither adding nor refusing moves the
    // selection.
    form3->ListBox1.SetItemIndex(0);
    Add(c.text);
    if (c.message) {
      EXPECT_EQ(Messages(), std::vector<std::wstring>{c.message});
      EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/b"}));
      EXPECT_TRUE(form4->Visible());
      // The refused text stays in the field for the user to correct.
      EXPECT_EQ(form4->Edit1.Text(), c.text);
    } else {
      EXPECT_TRUE(dialogs.asked.empty());
      EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/b", c.text}));
      EXPECT_FALSE(form4->Visible());
    }
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(PathList.Strings(), (Rows{L"/a", L"/b"}));  // only a save changes it
  }
}

TEST_F(PathEditorTest, AddButtonAndPopupItemOpenTheAddDialogEmpty) {
  StartOpen("");
  for (int viaPopup = 0; viaPopup < 2; ++viaPopup) {
    SCOPED_TRACE(viaPopup ? "Создать " : "Добавить");
    // Text left from an earlier use, so that the empty field below proves that opening clears it
    // on both ways in.
    form4->Edit1.SetText(L"/left over");
    form4->Hide();
    if (viaPopup)
      Choose(0);
    else
      Click(*form3, form3->Button1);
    EXPECT_TRUE(form4->Visible());
    EXPECT_EQ(form4->Edit1.Text(), L"");
  }
}

TEST_F(PathEditorTest, ChangeReplacesTheSelectedRowWithAnyTextThatIsNotEmpty) {
  StartOpen("/a\r\n/b\r\n/c\r\n");
  form3->ListBox1.SetItemIndex(1);
  Click(*form3, form3->Button4);
  EXPECT_TRUE(form5->Visible());
  EXPECT_EQ(form5->Edit1.Text(), L"/b");

  // An empty text is refused without a message; the dialog just stays open and the row keeps its
  // value.
  form5->Edit1.SetText(L"");
  Click(*form5, form5->Button1);
  EXPECT_TRUE(form5->Visible());
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/b", L"/c"}));

  // Unlike adding, changing does not ask for a leading slash.
  form5->Edit1.SetText(L"no slash");
  Click(*form5, form5->Button1);
  EXPECT_FALSE(form5->Visible());
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(EditorRows(), (Rows{L"/a", L"no slash", L"/c"}));
  EXPECT_EQ(Selected(), 1);
}

TEST_F(PathEditorTest, ChangeWhoseRowWentAwayMeanwhileAppendsTheText) {
  StartOpen("/a\r\n/b\r\n");
  form3->ListBox1.SetItemIndex(0);
  Click(*form3, form3->Button4);
  Click(*form3, form3->Button2);  // the row is deleted while the dialog is open
  form5->Edit1.SetText(L"/a2");
  Click(*form5, form5->Button1);
  // Deleting "/a" left only "/b". The text has no row to go to, so it is added at the end and
  // nothing is selected.
  EXPECT_EQ(EditorRows(), (Rows{L"/b", L"/a2"}));
  EXPECT_EQ(Selected(), -1);
  EXPECT_FALSE(form5->Visible());
}

// The change dialog writes into the row it was opened for, whatever the user did in the editor
// meanwhile; a row that went away gets the text as a new last row.
TEST_F(PathEditorTest, ChangeWritesIntoTheRowItWasOpenedForWhereverThatRowIsNow) {
  struct Case {
    const char* name;
    int opened;  // the row selected when the dialog opened
    // Runs between opening the change dialog and confirming it.
    std::function<void()> meanwhile;
    Rows rows;
    // After the change the written row is selected, whichever row the user had clicked; -1 when
    // the text was added as a new last row.
    int selected;
  } cases[] = {
      {"another row clicked", 0, [&] { form3->ListBox1.SetItemIndex(1); }, {L"/new", L"/b", L"/c"}, 0},
      {"a row added and clicked", 1,
       [&] {
         // The new row goes to the end, as row 3, so the opened row keeps index 1. Clicking row 3
         // must not redirect the change to it.
         Add(L"/d");
         form3->ListBox1.SetItemIndex(3);
       },
       {L"/a", L"/new", L"/c", L"/d"}, 1},
      {"a row above it deleted", 1,
       [&] {
         // With "/a" gone, the opened "/b" moves from row 1 to row 0. Row 1 is then "/c", and it
         // must stay unchanged although it has the old index and is selected.
         form3->ListBox1.SetItemIndex(0);
         Click(*form3, form3->Button2);
         form3->ListBox1.SetItemIndex(1);
       },
       {L"/new", L"/c"}, 0},
      // The user chose the folder, so the change follows it when it moves.
      {"moved up", 1, [&] { Click(*form3, form3->Button5); }, {L"/new", L"/a", L"/c"}, 0},
      {"moved down", 1, [&] { Click(*form3, form3->Button6); }, {L"/a", L"/c", L"/new"}, 2},
      {"moved up and back", 1,
       [&] {
         // The first click swaps "/b" up to row 0, but the highlight stays on row 1, now "/a". The
         // second click therefore moves "/a" up and puts "/b" back on row 1, and the change has to
         // follow both moves.
         Click(*form3, form3->Button5);
         Click(*form3, form3->Button5);
       },
       {L"/a", L"/new", L"/c"}, 1},
      {"opened again for another row", 0,
       [&] {
         // Opening again replaces the earlier target: the change goes to "/c", and "/a" is left
         // alone.
         form3->ListBox1.SetItemIndex(2);
         Click(*form3, form3->Button4);
         form3->ListBox1.SetItemIndex(0);
       },
       {L"/a", L"/b", L"/new"}, 2},
      {"deleted, then another row clicked", 0,
       [&] {
         // This deletes the opened row. "/b" then takes over index 0 and is clicked, yet it must
         // not receive the text.
         Click(*form3, form3->Button2);
         form3->ListBox1.SetItemIndex(0);
       },
       {L"/b", L"/c", L"/new"}, -1},
      {"the list reloaded and a row clicked", 0,
       [&] {
         // Reloading replaces all rows, so the target is lost even though a row with the same text
         // stands at the same place.
         OpenEditor();
         form3->ListBox1.SetItemIndex(0);
       },
       {L"/a", L"/b", L"/c", L"/new"}, -1},
  };
  StartOpen("/a\r\n/b\r\n/c\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads the three rows of the file again, undoing the previous case.
    OpenEditor();
    form3->ListBox1.SetItemIndex(c.opened);
    Click(*form3, form3->Button4);
    c.meanwhile();
    // Typed after the user's actions, because opening the dialog again fills the field with the
    // newly chosen row.
    form5->Edit1.SetText(L"/new");
    Click(*form5, form5->Button1);
    EXPECT_EQ(EditorRows(), c.rows);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_FALSE(form5->Visible());
    EXPECT_TRUE(dialogs.asked.empty());
  }
}

// Each popup item does what its caption says, as the button of the same caption does.
TEST_F(PathEditorTest, PopupChangeOpensTheChangeDialogAndPopupDeleteRemovesTheRow) {
  StartOpen("/a\r\n/b\r\n");
  form3->ListBox1.SetItemIndex(1);
  Choose(1);  // "Изменить"
  EXPECT_TRUE(form5->Visible());
  EXPECT_EQ(form5->Edit1.Text(), L"/b");
  EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/b"}));

  // The change dialog is still open here; deleting works on the row selected in the editor all the
  // same.
  Choose(2);  // "Удалить"
  EXPECT_EQ(EditorRows(), (Rows{L"/a"}));
  EXPECT_EQ(Selected(), -1);
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(PathEditorTest, DeleteRemovesTheSelectedRowAndLeavesNoneSelected) {
  StartOpen("/a\r\n/b\r\n/c\r\n");
  form3->ListBox1.SetItemIndex(1);
  Click(*form3, form3->Button2);
  EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/c"}));
  EXPECT_EQ(Selected(), -1);
  // Had the selection passed to the next row, this second click would delete "/c" too.
  Click(*form3, form3->Button2);  // nothing selected: nothing happens
  EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/c"}));
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(PathEditorTest, WithNoRowSelectedChangeDeleteUpAndDownDoNothing) {
  StartOpen("/a\r\n/b\r\n");
  // In order: change, delete, up and down. With nothing selected, up and down must stop before
  // they look for a neighbour, or they would end in the list error that the edge rows give.
  for (TButton* button : {&form3->Button4, &form3->Button2, &form3->Button5, &form3->Button6})
    Click(*form3, *button);
  Choose(1);
  Choose(2);
  EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/b"}));
  EXPECT_FALSE(form5->Visible());
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(PathEditorTest, UpAndDownSwapWithTheNeighbourAndTheHighlightStays) {
  struct Case {
    const char* name;
    bool up;
    int row;
    // The rows after one click; a second click on the same button restores the loaded order.
    Rows once;
  } cases[] = {
      {"up on the second row", true, 1, {L"/b", L"/a", L"/c"}},
      {"up on the last row", true, 2, {L"/a", L"/c", L"/b"}},
      {"down on the first row", false, 0, {L"/b", L"/a", L"/c"}},
      {"down on the second row", false, 1, {L"/a", L"/c", L"/b"}},
  };
  // Loaded once for all cases, which works because each case ends with the rows in their first
  // order.
  StartOpen("/a\r\n/b\r\n/c\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form3->ListBox1.SetItemIndex(c.row);
    TButton& button = c.up ? form3->Button5 : form3->Button6;
    Click(*form3, button);
    EXPECT_EQ(EditorRows(), c.once);
    EXPECT_EQ(Selected(), c.row);
    // The highlight did not follow the row, so the same two rows swap back.
    Click(*form3, button);
    EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/b", L"/c"}));
    EXPECT_EQ(Selected(), c.row);
    EXPECT_TRUE(dialogs.asked.empty());
  }
}

TEST_F(PathEditorTest, UpOnTheFirstRowAndDownOnTheLastShowTheListErrorAndChangeNothing) {
  struct Case {
    bool up;
    int row;
    // The index in the message is that of the neighbour that does not exist: 0 - 1 = -1 going up,
    // 2 + 1 = 3 going down.
    const wchar_t* error;
  } cases[] = {
      {true, 0, L"List index out of bounds (-1)"},
      {false, 2, L"List index out of bounds (3)"},
  };
  StartOpen("/a\r\n/b\r\n/c\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.error));
    dialogs.asked.clear();
    form3->ListBox1.SetItemIndex(c.row);
    Click(*form3, c.up ? form3->Button5 : form3->Button6);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // The kind is Error because the exception leaves the click handler and reaches the default
    // error box.
    EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Error);
    EXPECT_EQ(dialogs.asked[0].text, c.error);
    EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/b", L"/c"}));
    EXPECT_EQ(Selected(), c.row);
  }
}

TEST_F(PathEditorTest, SaveWritesExactlyTheRowsAndRefillsTheDestinationListKeepingItsText) {
  struct Case {
    const char* name;
    // An empty string means that no file is written at all.
    std::string before;
    std::vector<std::wstring> added;
    // Each row is written in code page 1251 and ended with CR LF, so an empty row becomes a bare
    // CR LF and keeps its place.
    std::string after;
    Rows rows;
  } cases[] = {
      {"rows with an empty one and a duplicate", "/a\r\n\r\n", {L"/a", L"/загрузка"},
       "/a\r\n\r\n/a\r\n/\xe7\xe0\xe3\xf0\xf3\xe7\xea\xe0\r\n", {L"/a", L"", L"/a", L"/загрузка"}},
      {"no file and no rows", "", {}, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(Setting(L".path").c_str());
    if (c.before.empty()) {
      Start();
      OpenEditor();
    } else {
      StartOpen(c.before);
    }
    for (const std::wstring& text : c.added) Add(text);
    // Typed in the main window and not in the list; and a line that another save added to
    // the file meanwhile, which the editor does not know.
    form1->ComboBox1.SetText(L"/typed");
    // A save replaces the whole file with the editor's rows. The extra line is absent from the
    // expected bytes, which shows that nothing is merged or appended.
    if (!c.before.empty()) WriteFileBytes(Setting(L".path"), c.before + "/meanwhile\r\n");
    // The no-file case did not go through StartOpen, so its messages are cleared here.
    dialogs.asked.clear();

    Click(*form3, form3->Button3);
    EXPECT_EQ(ReadFileBytes(Setting(L".path")), c.after);
    EXPECT_EQ(PathList.Strings(), c.rows);
    EXPECT_EQ(ComboItems(), c.rows);
    EXPECT_EQ(form1->ComboBox1.Text(), L"/typed");
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"сохранено"});
    EXPECT_FALSE(form3->Visible());
  }
}

TEST_F(PathEditorTest, SaveThatCannotWriteTheFileReportsItAndLeavesTheDestinationListAlone) {
  StartOpen("/a\r\n");
  Add(L"/b");
  form1->ComboBox1.SetText(L"/typed");
  // A folder in the file's place: it cannot be created.
  DeleteFileW(Setting(L".path").c_str());
  // Created after the editor has loaded its rows, so only the save meets the folder.
  ASSERT_TRUE(CreateDirectoryW(Setting(L".path").c_str(), nullptr));
  dialogs.asked.clear();

  Click(*form3, form3->Button3);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Error);
  EXPECT_EQ(dialogs.asked[0].text.rfind(L"Cannot create file \"" + Setting(L".path") + L"\". ", 0), 0u)
      << dialogs.asked[0].text;
  // PathList already has the new row because it is filled before the file is written. The failure
  // then skips the steps after the write: the combo box keeps its old entries and the editor stays
  // open with its rows, so the user can try again.
  EXPECT_EQ(PathList.Strings(), (Rows{L"/a", L"/b"}));
  EXPECT_EQ(ComboItems(), (Rows{L"/a"}));
  EXPECT_EQ(form1->ComboBox1.Text(), L"/typed");
  EXPECT_TRUE(form3->Visible());
  EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/b"}));
  RemoveDirectoryW(Setting(L".path").c_str());
}

TEST_F(PathEditorTest, TheDialogsWorkOnTheEditorListWhileItIsHidden) {
  StartOpen("/a\r\n");
  Click(*form3, form3->Button1);
  // Only "/a" is in the list at this moment, so only "/a" reaches the file.
  Click(*form3, form3->Button3);  // saved and hidden while the add dialog is open
  ASSERT_FALSE(form3->Visible());
  form4->Edit1.SetText(L"/late");
  Click(*form4, form4->Button1);
  // The add dialog writes into the list box of the hidden editor. The row was never saved, so the
  // next opening drops it.
  EXPECT_EQ(EditorRows(), (Rows{L"/a", L"/late"}));
  OpenEditor();
  EXPECT_EQ(EditorRows(), (Rows{L"/a"}));
}
}  // namespace
