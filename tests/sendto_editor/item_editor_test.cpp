#include <gtest/gtest.h>

#include <algorithm>

#include "codepage.h"
#include "fulldisk.h"
#include "sendto_fixture.h"
#include "syserror.h"

namespace {
class ItemEditorTest : public SendToTest {
protected:
  // "Изменить" on Name, then the editor's fields as given and "Сохранить ".
  void Change(const std::wstring& name, const std::wstring& newName, const std::wstring& target,
              const std::wstring& params) {
    Select(name);
    form1->MenuItem2Click();
    Save(newName, target, params);
  }
  void Save(const std::wstring& name, const std::wstring& target, const std::wstring& params) {
    form3->Edit1.SetText(name);
    form3->Edit2.SetText(target);
    form3->Edit3.SetText(params);
    form3->Button1.Click();
  }
  std::vector<std::wstring> SortedListed() const {
    std::vector<std::wstring> names = Listed();
    std::sort(names.begin(), names.end());
    return names;
  }
  // The last message of the plain message box, empty when none was shown.
  std::wstring LastMessage() const {
    if (dialogs.asked.empty()) return {};
    EXPECT_EQ(dialogs.asked.back().kind, DialogRequest::Message);
    return dialogs.asked.back().text;
  }
};

TEST_F(ItemEditorTest, EmptyNameOrTargetIsRefusedAndNothingChanges) {
  const std::wstring link = MakeEntry(L"Архив", dir.Path(), L"-a");
  const std::string before = ReadFileBytes(link);
  Start();
  struct Case {
    std::wstring name, target, message;
  } cases[] = {
      {L"", L"", L"Должно быть указано \"Название пункта меню\""},
      {L"", L"C:\\x.exe", L"Должно быть указано \"Название пункта меню\""},
      {L"Архив", L"", L"Должен быть указан \"Файл запуска\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.message));
    dialogs.asked.clear();
    Change(L"Архив", c.name, c.target, L"-b");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_TRUE(form3->Visible());
    EXPECT_EQ(ReadFileBytes(link), before);
    EXPECT_EQ(SortedListed(), (std::vector<std::wstring>{L"Архив"}));
  }
}

TEST_F(ItemEditorTest, ChangeKeepingTheNameRewritesItsOneReadOnlyFile) {
  const std::wstring link = MakeEntry(L"Архив", dir.Path(), L"-a");
  MakeEntry(L"Другой", dir.Path());
  SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::wstring tools = dir.Folder(L"tools");
  Start();

  Change(L"Архив", L"Архив", tools + L"\\up.exe", L"/s \"C:\\a b\"");
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(Read(link), std::make_pair(tools + L"\\up.exe", std::wstring(L"/s \"C:\\a b\"")));
  EXPECT_FALSE(form3->Visible());
  EXPECT_EQ(SortedListed(), (std::vector<std::wstring>{L"Архив", L"Другой"}));
  ExpectNoDetails();
  // The path kept, ready for another change.
  EXPECT_EQ(EditedItemPath, link);
}

TEST_F(ItemEditorTest, ChangeWithANewNameLeavesOnlyTheNewFile) {
  const std::wstring old = MakeEntry(L"Старое", dir.Path(), L"-a");
  Start();
  Change(L"Старое", L"Новое имя", dir.Path(), L"-b");
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_FALSE(FileExists(old));
  EXPECT_EQ(Read(Entry(L"Новое имя")), std::make_pair(dir.Path(), std::wstring(L"-b")));
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Новое имя"}));
}

// Parameters longer than a short field come into the editor whole, so a rename that leaves
// them alone keeps them whole.
TEST_F(ItemEditorTest, ARenameKeepsLongParametersWhole) {
  std::wstring params;
  for (int i = 0; params.size() < 3000; ++i) params += L"\"C:\\Папка " + std::to_wstring(i) + L"\\файл.txt\" ";
  MakeEntry(L"Длинное", dir.Path(), params);
  Start();
  Select(L"Длинное");
  form1->MenuItem2Click();
  EXPECT_EQ(form3->Edit3.Text(), params);
  form3->Edit1.SetText(L"Новое имя");
  form3->Button1.Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(Read(Entry(L"Новое имя")), std::make_pair(dir.Path(), params));
}

// The renamed entry stands; an old file that another program holds cannot go, and the user is
// told so instead of finding two entries without a word.
TEST_F(ItemEditorTest, ARenameWhoseOldFileCannotBeRemovedSaysSo) {
  const std::wstring old = MakeEntry(L"Старое", dir.Path(), L"-a");
  Start();
  HANDLE held = CreateFileW(old.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Change(L"Старое", L"Новое", dir.Path(), L"-b");
  CloseHandle(held);
  EXPECT_EQ(LastMessage(), L"Не удалось удалить прежний ярлык - " + old);
  EXPECT_EQ(Read(Entry(L"Новое")), std::make_pair(dir.Path(), std::wstring(L"-b")));
  EXPECT_EQ(SortedListed(), (std::vector<std::wstring>{L"Новое", L"Старое"}));
}

TEST_F(ItemEditorTest, CreateWritesTheEntryAsTyped) {
  const std::wstring existing = MakeEntry(L"Архив", dir.Path(), L"-old");
  const std::wstring tools = dir.Folder(L"tools");
  Start();
  struct Case {
    std::wstring name, target, params;
  } cases[] = {
      {L"Новый", tools + L"\\b.exe", L""},
      {L"  ", L" ", L" "},  // blanks pass the checks and are used as typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    form1->MenuItem3Click();
    Save(c.name, c.target, c.params);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_FALSE(form3->Visible());
    ASSERT_TRUE(FileExists(Entry(c.name)));
    EXPECT_EQ(Read(Entry(c.name)).second, c.params);
  }
  EXPECT_EQ(Read(existing), std::make_pair(dir.Path(), std::wstring(L"-old")));
  EXPECT_EQ(SortedListed(), (std::vector<std::wstring>{L"  ", L"Архив", L"Новый"}));
}

// Another entry's target and parameters would be gone: the editor asks first, and No leaves
// both entries as they were.
TEST_F(ItemEditorTest, ReplacingAnotherEntryAsksFirst) {
  const std::wstring tools = dir.Folder(L"tools");
  const struct {
    const char* name;
    bool create;  // "Создать"; otherwise "Изменить" on Альфа
    std::wstring newName;
    int answer;  // 0: no question
  } cases[] = {
      {"create under an existing name, No", true, L"Бета", IDNO},
      {"create under an existing name, Yes", true, L"Бета", IDYES},
      {"rename onto another entry, No", false, L"Бета", IDNO},
      {"rename onto another entry, Yes", false, L"Бета", IDYES},
      {"rename onto its own name in other letters", false, L"АЛЬФА", 0},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::wstring& path : {Entry(L"Альфа"), Entry(L"Бета")}) ForceDeleteFile(path);
    const std::wstring alpha = MakeEntry(L"Альфа", dir.Path(), L"-a");
    const std::wstring beta = MakeEntry(L"Бета", tools, L"-b");
    const std::string alphaBefore = ReadFileBytes(alpha), betaBefore = ReadFileBytes(beta);
    FillSendToList();
    dialogs.asked.clear();
    if (c.answer) dialogs.Answer(c.answer);
    if (c.create) {
      form1->MenuItem3Click();
      Save(c.newName, tools + L"\\new.exe", L"-new");
    } else {
      Change(L"Альфа", c.newName, tools + L"\\new.exe", L"-new");
    }
    if (c.answer == 0) {
      EXPECT_TRUE(dialogs.asked.empty());
      EXPECT_EQ(Read(Entry(c.newName)), std::make_pair(tools + L"\\new.exe", std::wstring(L"-new")));
      EXPECT_EQ(Listed().size(), 2u);
      continue;
    }
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const DialogRequest& q = dialogs.asked[0];
    EXPECT_EQ(q.kind, DialogRequest::MessageBox);
    EXPECT_EQ(q.text, L"Пункт меню \"Бета\" уже есть\nЗаменить его?");
    EXPECT_EQ(q.caption, L"Вопрос");
    EXPECT_EQ(q.owner, form3->Handle());
    EXPECT_EQ(q.flags, static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON1));
    if (c.answer == IDNO) {
      EXPECT_EQ(ReadFileBytes(alpha), alphaBefore);
      EXPECT_EQ(ReadFileBytes(beta), betaBefore);
      EXPECT_TRUE(form3->Visible());
      EXPECT_EQ(SortedListed(), (std::vector<std::wstring>{L"Альфа", L"Бета"}));
    } else {
      EXPECT_EQ(Read(beta), std::make_pair(tools + L"\\new.exe", std::wstring(L"-new")));
      EXPECT_EQ(FileExists(alpha), c.create);
      EXPECT_FALSE(form3->Visible());
    }
  }
}

TEST_F(ItemEditorTest, ANameThatCannotBeAFileIsRefusedBeforeTheEntryIsTouched) {
  const std::wstring link = MakeEntry(L"Архив", dir.Path(), L"-a");
  SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string before = ReadFileBytes(link);
  const std::wstring badChars = L"Название пункта меню не может содержать знаки \\ / : * ? \" < > |";
  Start();
  struct Case {
    std::wstring name, message;
  } cases[] = {
      {L"a\\b", badChars}, {L"a/b", badChars}, {L"C:b", badChars}, {L"a*", badChars},
      {L"a?", badChars},   {L"\"a\"", badChars}, {L"<a", badChars}, {L"a>", badChars},
      {L"a|b", badChars},  {L"a\tb", badChars},
      {std::wstring(MAX_PATH - sendTo.size() - 5, L'я'), L"Слишком длинное \"Название пункта меню\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    dialogs.asked.clear();
    Change(L"Архив", c.name, dir.Path(), L"-b");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_TRUE(form3->Visible());
    EXPECT_EQ(ReadFileBytes(link), before);
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Архив"}));
  }
  // The longest name the folder takes is written (in ASCII: Linux counts a name's bytes).
  dialogs.asked.clear();
  std::wstring longest(MAX_PATH - sendTo.size() - 6, L'a');
  Change(L"Архив", longest, dir.Path(), L"-b");
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_TRUE(FileExists(Entry(longest)));
  EXPECT_FALSE(FileExists(link));
}

// The platform takes such a name for a device in every folder: the old entry would be removed
// and the new shortcut written to the device (or the editor would hang reading it).
TEST_F(ItemEditorTest, ADeviceNameIsRefusedBeforeTheEntryIsTouched) {
  const std::wstring link = MakeEntry(L"Архив", dir.Path(), L"-a");
  const std::string before = ReadFileBytes(link);
  const std::wstring device =
      L"Название пункта меню не может быть именем устройства (CON, PRN, AUX, NUL, COM1, LPT1 и т. п.)";
  Start();
  for (const wchar_t* name : {L"NUL", L"nul", L"NUL ", L"Nul. .", L"nul.txt", L"AUX", L"COM1", L"com1.lnk", L"COM0",
                              L"CON", L"PRN", L"LPT1", L"lpt9 .txt", L"CONIN$", L"conout$"}) {
    SCOPED_TRACE(WideToUtf8(name));
    dialogs.asked.clear();
    Change(L"Архив", name, dir.Path(), L"-b");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(LastMessage(), device);
    EXPECT_TRUE(form3->Visible());
    EXPECT_EQ(ReadFileBytes(link), before);
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Архив"}));
  }
  // A new entry under such a name is refused the same way.
  dialogs.asked.clear();
  form1->MenuItem3Click();
  Save(L"NUL", dir.Path(), L"");
  EXPECT_EQ(LastMessage(), device);
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Архив"}));
}

// A shortcut file whose name the platform takes for a device (written past the name parsing,
// as "\\?\" paths allow) is listed, but reading its path reaches the device: it is never read
// as the entry's copy, and the entry is not changed.
TEST_F(ItemEditorTest, AnEntryWhoseFileNameIsADeviceIsNotReadAndNotChanged) {
  const std::wstring sample = MakeEntry(L"Образец", dir.Path(), L"-a");
  const std::string bytes = ReadFileBytes(sample);
  DeleteFileW(sample.c_str());
  const std::wstring raw = L"\\\\?\\" + Entry(L"NUL");
  HANDLE h = CreateFileW(raw.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  Start();
  ASSERT_EQ(Listed(), (std::vector<std::wstring>{L"NUL"}));

  Change(L"NUL", L"Новое", dir.Path(), L"-b");
  EXPECT_EQ(LastMessage(), L"Не удается прочитать ярлык - " + Entry(L"NUL") + L"\nПункт меню не изменен");
  EXPECT_TRUE(form3->Visible());
  EXPECT_FALSE(FileExists(Entry(L"Новое")));
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"NUL"}));
  // Only the "\\?\" form reaches the file itself, to check it and to remove it.
  EXPECT_EQ(ReadFileBytes(raw), bytes);
  EXPECT_TRUE(DeleteFileW(raw.c_str()));
}

TEST_F(ItemEditorTest, AMissingSendToFolderIsRefusedBeforeTheEntryIsTouched) {
  const std::wstring link = MakeEntry(L"Архив", dir.Path(), L"-a");
  const std::string before = ReadFileBytes(link);
  Start();
  Select(L"Архив");
  form1->MenuItem2Click();
  struct Case {
    std::wstring folder, message;
  } cases[] = {
      {L"", L"Не найдена папка SendTo"},
      {dir.Path() + L"\\gone", L"Нет папки SendTo - " + dir.Path() + L"\\gone\\"},
  };
  for (const Case& c : cases) {
    dialogs.asked.clear();
    PointSendToAt(c.folder);
    Save(L"Новое", dir.Path(), L"-b");
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(ReadFileBytes(link), before);
  }
}

TEST_F(ItemEditorTest, AFailedWriteLeavesTheOldEntryAsItWas) {
  const std::wstring link = MakeEntry(L"Архив", dir.Path(), L"-a");
  SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  const DWORD attributes = GetFileAttributesW(link.c_str());
  const std::string before = ReadFileBytes(link);
  // A folder holds the new name: the name passes every check, but no file can be written there.
  dir.Folder(L"SendTo\\Занято.lnk");
  Start();

  Change(L"Архив", L"Занято", dir.Path(), L"-b");
  EXPECT_EQ(LastMessage(), L"Не удалось записать ярлык - " + Entry(L"Занято") + L"\n" +
                               SystemErrorText(ERROR_ACCESS_DENIED) + L"\nПункт меню не изменен");
  EXPECT_TRUE(form3->Visible());
  EXPECT_EQ(ReadFileBytes(link), before);
  EXPECT_EQ(GetFileAttributesW(link.c_str()), attributes);
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Архив"}));
}

// A full disk, as the platform gives it: the shell's save stores what fits and reports success.
// The entry being changed or renamed stays byte for byte, and the message says what happened.
TEST_F(ItemEditorTest, OnAFullDiskTheEntryStaysAsItWas) {
  FullDisk disk(FULL_DISK_DIR);
  REQUIRE_FULL_DISK(disk);
  sendTo = disk.Path() + L"\\SendTo";
  CreateDirectoryW(sendTo.c_str(), nullptr);
  PointSendToAt(sendTo);
  const std::wstring link = MakeEntry(L"Архив", L"C:\\Tools\\old.exe", L"-a");
  SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string before = ReadFileBytes(link);
  Start();
  const struct {
    const char* name;
    uint64_t freeBytes;
    std::wstring newName, params, reason;
  } cases[] = {
      {"a change with 3,000 characters of parameters", 4096, L"Архив", std::wstring(3000, L'p'),
       L"Ярлык записан не полностью"},
      {"a rename, no room at all", 0, L"Новое", L"-b", SystemErrorText(ERROR_DISK_FULL)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    disk.Fill(c.freeBytes);
    dialogs.asked.clear();
    Change(L"Архив", c.newName, L"C:\\Tools\\new.exe", c.params);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(LastMessage(),
              L"Не удалось записать ярлык - " + Entry(c.newName) + L"\n" + c.reason + L"\nПункт меню не изменен");
    EXPECT_TRUE(form3->Visible());
    EXPECT_TRUE(ReadFileBytes(link) == before);
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Архив"}));
    EXPECT_EQ(NamesIn(sendTo), std::vector<std::wstring>{L"Архив.lnk"});
    DeleteFileW((disk.Path() + L"\\filler").c_str());
  }
}

TEST_F(ItemEditorTest, CancelWritesNothingAndKeepsTheFields) {
  const std::wstring link = MakeEntry(L"Архив", dir.Path(), L"-a");
  const std::string before = ReadFileBytes(link);
  Start();
  Select(L"Архив");
  form1->MenuItem2Click();
  form3->Edit1.SetText(L"Другое");
  form3->Button2.Click();
  EXPECT_FALSE(form3->Visible());
  EXPECT_EQ(ReadFileBytes(link), before);
  EXPECT_FALSE(FileExists(Entry(L"Другое")));
  EXPECT_EQ(form3->Edit1.Text(), L"Другое");
  EXPECT_EQ(EditedItemPath, link);
  EXPECT_EQ(form1->ListBox1.ItemIndex(), 0);
}

TEST_F(ItemEditorTest, WindowsHaveTheirCaptionsSizesBordersAndMenu) {
  Start();
  EXPECT_EQ(form1->Caption(), L"Редактор SendTo");
  EXPECT_EQ(form1->ClientSize().cx, 543);
  EXPECT_EQ(form1->ClientSize().cy, 524);
  EXPECT_EQ(form3->Caption(), L"Изменение или создание пункта меню");
  EXPECT_EQ(form3->ClientSize().cx, 591);
  EXPECT_EQ(form3->ClientSize().cy, 174);
  // A dialog's border: the close box only, and the "..." button is no tab stop.
  EXPECT_EQ(GetWindowLongPtrW(form3->Handle(), GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  EXPECT_EQ(GetWindowLongPtrW(form3->SpeedButton1.Handle(), GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_EQ(GetWindowLongPtrW(form3->Edit1.Handle(), GWL_STYLE) & WS_TABSTOP, WS_TABSTOP);
  EXPECT_EQ(form1->ListBox1.PopupMenu, &form1->PopupMenu1);
  std::vector<std::wstring> items;
  for (int i = 0; i < GetMenuItemCount(form1->PopupMenu1.Handle()); ++i)
    items.push_back(TMenuItem::FromMenu(form1->PopupMenu1.Handle(), i)->Caption());
  EXPECT_EQ(items, (std::vector<std::wstring>{L"Удалить", L"Изменить", L"Создать", L"-", L"Запустить"}));
}

TEST_F(ItemEditorTest, TargetPickerSetsTheTargetOnlyWhenAFileIsChosen) {
  Start();
  form3->Edit2.SetText(L"C:\\was.exe");
  dialogs.Answer(IDCANCEL);
  form3->SpeedButton1.Click();
  EXPECT_EQ(form3->Edit2.Text(), L"C:\\was.exe");
  dialogs.Answer(IDOK, L"C:\\Программы\\new.exe");
  form3->SpeedButton1.Click();
  EXPECT_EQ(form3->Edit2.Text(), L"C:\\Программы\\new.exe");
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::OpenFile);
  EXPECT_EQ(dialogs.asked[0].owner, form3->Handle());
}
}  // namespace
