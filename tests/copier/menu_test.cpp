// The main menu's commands and the source pickers, chosen as the user chooses them: through the
// window's menu messages and button clicks, with the shell folders pointed at the test's own.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "Unit1.h"
#include "Unit6.h"
#include "codepage.h"
#include "copier_fixture.h"
#include "folderdialog.h"
#include "mylnk.h"
#include "mysys.h"
#include "server_info.h"
#include "shellfolder_values.h"
#include "syserror.h"

namespace {

// What the recorder, started in place of a sibling program, saw.
struct Record {
  // The first line of the recorder's output.
  std::wstring folder;
  // The lines from the third on, one for each argument; the second line is not kept.
  std::vector<std::wstring> args;
};

// Runs the form as if it had been started from X.exe in a folder with a blank in its name.
// Choose() and Click() send the messages a user's action would cause. What comes of it is read
// from the recorded dialogs, the form's fields, the disk, or the output of the recorder, which
// stands in Files under the name of the program to be started.
class MenuTest : public CopierTest {
protected:
  void SetUp() override {
    copierDir = dir.Folder(L"My copier");
    files = dir.Folder(L"My copier\\Files");
    // Only the path is passed on; no file is made there. The names of the links come from it, so
    // X.exe gives X.lnk.
    ownPath = copierDir + L"\\X.exe";
    form = std::make_unique<TForm1>(TStartInfo{ownPath, {}});
    Form1 = form.get();
    record = dir.Path() + L"\\record.txt";
    // A started program inherits the environment, which is how the recorder learns where to write.
    // It must be set before the start.
    SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", record.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", nullptr);
    Form1 = nullptr;
  }

  // As a click on the item does it: the menu's notification by position.
  void Choose(int menu, int item) {
    HMENU dropDown = GetSubMenu(GetMenu(form->Handle()), menu);
    // This leaves only Choose(), not the test that called it.
    ASSERT_NE(dropDown, nullptr);
    SendMessageW(form->Handle(), WM_MENUCOMMAND, item, reinterpret_cast<LPARAM>(dropDown));
  }
  void Click(TButton& button) {
    // SendMessageW returns once the handler has run, so a test can check the result on its next
    // line.
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.Handle()));
  }
  void PlaceRecorderAs(const wchar_t* name) {
    // copy_file throws if the target is there, so a test can place each name only once.
    std::filesystem::copy_file(WinePath(RECORDER_EXE), files + L"\\" + name);
  }
  bool WaitForRecord(Record& r) {
    // The started program runs on its own, so its output has to be waited for. Output that is not
    // empty must have at least two lines, as the arguments are taken from the third.
    const std::vector<std::wstring> lines = WaitForRecordLines(record);
    if (lines.empty()) return false;
    r.folder = lines[0];
    r.args.assign(lines.begin() + 2, lines.end());
    return true;
  }
  std::vector<std::wstring> Messages() const {
    std::vector<std::wstring> texts;
    for (const auto& r : dialogs.asked) {
      // A file dialog among the requests fails the test here, so the texts can be compared as
      // plain messages. They cover everything asked since the list was last cleared.
      EXPECT_EQ(r.kind, DialogRequest::Message);
      texts.push_back(r.text);
    }
    return texts;
  }

  ShellFolderValues shellFolders;  // put back afterwards; holds the shell-folder lock
  std::wstring copierDir, files, ownPath, record;
  // Declared last and so destroyed first, while the shell folders still point at the test's own.
  std::unique_ptr<TForm1> form;
};

std::wstring MenuText(HMENU menu, int position) {
  // Starts out empty, so a position without an item gives empty text. Captions are cut at 255
  // characters.
  wchar_t text[256] = L"";
  GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
  return text;
}

// Choose() goes by position, so the other tests rely on this order. Captions are compared to the
// letter, with the repeated blanks and the blank at the end.
TEST_F(MenuTest, MenusAndItemsStandInTheirOrderWithTheirCaptions) {
  const struct {
    std::wstring caption;
    std::vector<std::wstring> items;
  } menus[] = {
      {L"Система",
       {L"Запускать   эту программу от  имени администратора", L"Добавить в пункт \"Отправить\" ",
        L"Отправить ярлык на рабочий стол"}},
      {L"Сервис", {L"Редактор Папок назначения", L"Редактор контекстного меню файла (пункт \"Отправить\")"}},
      {L"Помощь", {L"О программе", L"Помощь"}},
  };
  HMENU bar = GetMenu(form->Handle());
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  for (int m = 0; m < 3; ++m) {
    EXPECT_EQ(MenuText(bar, m), menus[m].caption);
    HMENU dropDown = GetSubMenu(bar, m);
    ASSERT_EQ(GetMenuItemCount(dropDown), static_cast<int>(menus[m].items.size()));
    for (int i = 0; i < GetMenuItemCount(dropDown); ++i) EXPECT_EQ(MenuText(dropDown, i), menus[m].items[i]);
  }
}

TEST_F(MenuTest, SendToAndDesktopLinksCarryTheProgramsOwnName) {
  const std::wstring sendTo = dir.Folder(L"SendTo");
  const std::wstring user = dir.Folder(L"user desktop");
  const std::wstring common = dir.Folder(L"common desktop");
  ShellFolderValues::SetText(kSendTo, REG_SZ, sendTo);
  ShellFolderValues::PointDesktopsAt(user, common);

  Choose(0, 1);  // "Добавить в пункт "Отправить" "
  Choose(0, 2);  // "Отправить ярлык на рабочий стол"

  for (const std::wstring& link : {sendTo + L"\\X.lnk", common + L"\\X.lnk"}) {
    std::wstring target, args;
    ReadShortcut(link, target, args);
    EXPECT_EQ(target, ownPath) << link;
    EXPECT_EQ(args, L"") << link;
    TShortcutInfo info{};
    // copy() writes no terminating null; the zeroed structure provides it.
    link.copy(info.LinkFile, 512);
    GetShortcutInfo(info);
    EXPECT_EQ(std::wstring(info.WorkingDir), copierDir + L"\\") << link;
  }
  EXPECT_FALSE(FileExists(user + L"\\X.lnk"));  // the common desktop took it
  EXPECT_TRUE(dialogs.asked.empty());
}

// A shortcut that cannot be written is named with the system's reason, and one that was there
// stays as it was.
TEST_F(MenuTest, ALinkThatCannotBeWrittenIsNamedAndTheOldOneStays) {
  const std::wstring missing = dir.Path() + L"\\no such folder";
  ShellFolderValues::SetText(kSendTo, REG_SZ, missing);
  // The common desktop is preferred, as the test above shows. With both folders missing, the
  // message names the link on the user's desktop, the first argument here.
  ShellFolderValues::PointDesktopsAt(missing, missing + L"2");
  Choose(0, 1);
  Choose(0, 2);
  const std::wstring notFound = L"\n" + SystemErrorText(ERROR_PATH_NOT_FOUND);
  // The texts are equal because the same missing folder serves as SendTo and as the user's
  // desktop: one message for each command.
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Не удалось записать ярлык - " + missing + L"\\X.lnk" + notFound,
                                                   L"Не удалось записать ярлык - " + missing + L"\\X.lnk" + notFound}));

  // An entry that another program holds open.
  const std::wstring sendTo = dir.Folder(L"SendTo");
  const std::wstring entry = dir.File(L"SendTo\\X.lnk", "the old entry");
  ShellFolderValues::SetText(kSendTo, REG_SZ, sendTo);
  dialogs.asked.clear();
  // Share mode 0 refuses every other attempt to open the file for reading or writing, which gives
  // the sharing violation expected below.
  HANDLE held = CreateFileW(entry.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Choose(0, 1);
  // Closed before the entry is read back, since the handle would block that reading too.
  CloseHandle(held);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Не удалось записать ярлык - " + entry + L"\n" +
                                                  SystemErrorText(ERROR_SHARING_VIOLATION)});
  EXPECT_EQ(ReadFileBytes(entry), "the old entry");
}

TEST_F(MenuTest, ElevationStartsTheToolWithTheQuotedOwnPathAndEndsAtOnce) {
  PlaceRecorderAs(L"WENDRIX.exe");
  CopyIdle = false;  // in the middle of a run: no exit question either
  Choose(0, 0);
  // The fixture counts the request to end, and the test runs on. It must come exactly once.
  EXPECT_EQ(terminated, 1);
  EXPECT_TRUE(dialogs.asked.empty());
  Record r;
  ASSERT_TRUE(WaitForRecord(r));
  // The path has a blank: one argument only because it went in quotes.
  EXPECT_EQ(r.args, std::vector<std::wstring>{ownPath});
  EXPECT_EQ(RemoveTrailingBackslashes(r.folder), files);
}

TEST_F(MenuTest, MissingElevationToolOrHelpFileIsNamedWithItsFullPath) {
  Choose(0, 0);
  Choose(2, 1);  // "Помощь"
  // Nothing was placed in Files, so both commands find their file missing. The blanks before the
  // comma and at the end belong to the texts.
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{
                            L"Ошибка: Нет файла - " + copierDir + L"\\Files\\WENDRIX.exe , возможно его удалил антивирус",
                            L"Ошибка: Нет файла - " + copierDir + L"\\Files\\vorlant.chm ",
                        }));
  // A tool that could not be started must not end the program.
  EXPECT_EQ(terminated, 0);
}

TEST_F(MenuTest, SendToEditorStartsUncheckedWithoutParameters) {
  // Unlike the elevation tool and the help file, a missing editor gives no message.
  Choose(1, 1);  // missing: nothing is said
  EXPECT_TRUE(dialogs.asked.empty());

  PlaceRecorderAs(L"Quillarn.exe");
  Choose(1, 1);
  Record r;
  ASSERT_TRUE(WaitForRecord(r));
  EXPECT_TRUE(r.args.empty());
  EXPECT_EQ(RemoveTrailingBackslashes(r.folder), files);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(terminated, 0);
}

TEST_F(MenuTest, AboutWindowShowsAgainAfterItWasClosed) {
  TForm6 form6;
  // The menu command reaches the window through this global. It is cleared at the end of the test,
  // before the local form6 goes.
  Form6 = &form6;
  for (int round = 0; round < 2; ++round) {
    Choose(2, 0);  // "О программе"
    EXPECT_TRUE(form6.Visible()) << round;
    // Closing must only hide the window, or the second round would have nothing left to show.
    SendMessageW(form6.Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form6.Visible()) << round;
  }
  EXPECT_TRUE(dialogs.asked.empty());
  Form6 = nullptr;
}

// The path is split at its last backslash. The dialog is expected to open with the full path
// chosen the time before, and with empty text the first time.
TEST_F(MenuTest, FilePickerSplitsTheChosenFileAndStartsAtTheLastOne) {
  const struct {
    std::wstring chosen, folder, file;
  } cases[] = {
      {L"D:\\photos\\2024\\trip.jpg", L"D:\\photos\\2024", L"trip.jpg"},
      {L"D:\\notes.txt", L"D:\\", L"notes.txt"},  // a drive root keeps its backslash
      {L"C:\\Мои файлы\\отчёт.doc", L"C:\\Мои файлы", L"отчёт.doc"},
  };
  std::wstring last;
  for (const auto& c : cases) {
    // The mask in Edit2 must not reach the dialog: the name it opens with is still the last file
    // chosen.
    form->Edit2.SetText(L"*.*");
    dialogs.asked.clear();
    dialogs.Answer(IDOK, c.chosen);
    Click(form->SpeedButton3);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::OpenFile);
    EXPECT_EQ(dialogs.asked[0].fileName, last);
    EXPECT_EQ(form->Edit1.Text(), c.folder);
    EXPECT_EQ(form->Edit2.Text(), c.file);
    last = c.chosen;
  }

  dialogs.asked.clear();
  dialogs.Answer(IDCANCEL);
  Click(form->SpeedButton3);
  // The cancelled file dialog comes first, then the message. Both fields keep what the last row
  // put there.
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[1].kind, DialogRequest::Message);
  EXPECT_EQ(dialogs.asked[1].text, L"Файл не выбран");
  EXPECT_EQ(form->Edit1.Text(), L"C:\\Мои файлы");
  EXPECT_EQ(form->Edit2.Text(), L"отчёт.doc");
}

// The shell's own folder dialog, driven from a second thread: it selects Choose (through the
// dialog's selection message, as a click in the tree would) and presses Button.
class FolderPickerTest : public MenuTest {
protected:
  // True when the dialog was found and answered.
  bool Pick(const std::wstring& choose, int button) {
    bool answered = false;
    // The click does not return while the dialog is open, so the answer has to come from another
    // thread.
    std::thread driver([&] {
      HWND dialog = nullptr;
      // Looks every 50 ms for up to 60 seconds (1200 tries).
      for (int i = 0; i < 1200 && !dialog; ++i) {
        Sleep(50);
        dialog = FindFolderDialog(form->Handle());
      }
      if (!dialog) return;
      // Empty text leaves the selection alone, which is enough for a cancel.
      if (!choose.empty()) {
        const std::wstring name = ExtractFileName(choose);
        // The selection is sent again until the dialog shows the folder's name, for up to 20
        // seconds, as one request may come before the tree is ready. Only the last part of the
        // path is compared.
        for (int i = 0; i < 400 && SelectedFolderName(dialog) != name; ++i) {
          SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(choose.c_str()));
          Sleep(50);
        }
      }
      answered = true;
      // Posted, not sent, so the driver does not wait for the dialog to handle the button.
      PostMessageW(dialog, WM_COMMAND, button, 0);
    });
    Click(form->SpeedButton2);
    // The driver uses this method's locals by reference and sets answered, so it must have ended
    // before they are read or go away.
    driver.join();
    return answered;
  }
};

TEST_F(FolderPickerTest, ChosenFolderTakesEveryFileAndCancelChangesNothing) {
  const std::wstring photos = dir.Folder(L"Фото");
  form->Edit1.SetText(L"D:\\old");
  form->Edit2.SetText(L"old.txt");
  ASSERT_TRUE(Pick(photos, IDOK));
  EXPECT_EQ(form->Edit1.Text(), photos);  // as the dialog gives it
  EXPECT_EQ(form->Edit2.Text(), L"*.*");
  EXPECT_TRUE(dialogs.asked.empty());

  // Edit2 is changed from the mask first, so that a cancel which wrote "*.*" again would be seen.
  form->Edit2.SetText(L"old.txt");
  ASSERT_TRUE(Pick(L"", IDCANCEL));
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Папка не выбрана"});
  EXPECT_EQ(form->Edit1.Text(), photos);
  EXPECT_EQ(form->Edit2.Text(), L"old.txt");
}
}  // namespace
