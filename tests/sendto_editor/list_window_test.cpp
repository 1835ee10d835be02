#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "codepage.h"
#include "sendto_fixture.h"

namespace {
// A Linux path of the build as Wine shows it: drive Z: is the Linux root.
std::wstring WinePath(const char* linuxPath) {
  std::wstring path = L"Z:" + Utf8ToWide(linuxPath);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

std::wstring SystemProgram(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder) + L"\\" + name;
}

TEST_F(SendToTest, ListsTheShortcutsDirectlyInTheFolderByBaseName) {
  MakeEntry(L"Архив", dir.Path());
  MakeEntry(L"a.b", SystemProgram(L"notepad.exe"), L"-x");
  dir.File(L"SendTo\\readme.txt", "not a shortcut");
  dir.File(L"SendTo\\x.lnk2", "not a shortcut either");
  CreateShortcut(dir.Folder(L"SendTo\\Вложенная") + L"\\inner.lnk", L"", dir.Path());
  Start();

  std::vector<std::wstring> names = Listed();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"a.b", L"Архив"}));
  ExpectNoDetails();
  EXPECT_EQ(form1->Caption(), L"Редактор SendTo");

  // The path is rebuilt from the shown name: a.b + ".lnk".
  Select(L"a.b");
  EXPECT_EQ(form1->StaticText3.Text(), SystemProgram(L"notepad.exe"));
  EXPECT_EQ(form1->StaticText4.Text(), L"-x");
}

TEST_F(SendToTest, NoSendToFolderListsNothing) {
  MakeEntry(L"Архив", dir.Path());
  PointSendToAt(L"");
  Start();
  EXPECT_TRUE(Listed().empty());
}

// The colour bits of an icon, to tell one icon from another.
std::string IconBits(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return {};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), bitmap.bmWidth, bitmap.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::string bits(static_cast<size_t>(bitmap.bmWidth) * bitmap.bmHeight * 4, '\0');
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), bits.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bits;
}

// A document type of the test's own, opened by Notepad, for as long as the test runs.
class TestDocumentType {
public:
  TestDocumentType() {
    Set(L".tqdoc", L"tqdocfile");
    Set(L"tqdocfile\\shell\\open\\command", SystemProgram(L"notepad.exe") + L" \"%1\"");
  }
  ~TestDocumentType() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".tqdoc");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"tqdocfile");
  }

private:
  static void Set(const wchar_t* key, const std::wstring& value) {
    HKEY h;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS)
      return;
    RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
  }
};

TEST_F(SendToTest, DetailsShowTargetArgumentsAndTheTargetsIcon) {
  TestDocumentType documentType;
  // Wine keeps a link's target in the ANSI code page: the targets are plain ASCII.
  const std::wstring document = dir.File(L"doc\\notes.tqdoc", "text without icons");
  dir.File(L"SendTo\\broken.lnk", "not a shell link");
  struct Case {
    const wchar_t* name;
    std::wstring target;
    std::wstring params;
    bool icon;
  } cases[] = {
      {L"program", SystemProgram(L"notepad.exe"), L"/p \"a b.txt\"", true},
      {L"document", document, L"", true},
      {L"folder", dir.Folder(L"folder"), L"", false},
      {L"missing", dir.Path() + L"\\absent\\gone.exe", L"-q", false},
  };
  for (const Case& c : cases) MakeEntry(c.name, c.target, c.params);
  HICON notepadIcon = ExtractIconW(GetModuleHandleW(nullptr), SystemProgram(L"notepad.exe").c_str(), 0);
  const std::string notepadBits = IconBits(notepadIcon);
  DestroyIcon(notepadIcon);
  ASSERT_FALSE(notepadBits.empty());
  Start();

  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    Select(c.name);
    EXPECT_EQ(form1->StaticText3.Text(), c.target);
    EXPECT_EQ(form1->StaticText4.Text(), c.params);
    EXPECT_EQ(form1->Image4.Visible(), c.icon);
    // The program's own first icon; for the document, that of the program that opens it.
    if (c.icon) {
      EXPECT_EQ(IconBits(form1->Image4.Icon()), notepadBits);
    }
  }
  // A file that is not a link: empty details, no icon.
  Select(L"broken");
  EXPECT_EQ(form1->StaticText3.Text(), L"");
  EXPECT_EQ(form1->StaticText4.Text(), L"");
  EXPECT_FALSE(form1->Image4.Visible());
}

TEST_F(SendToTest, DeleteAsksAndRemovesOnlyOnOk) {
  const std::wstring link = MakeEntry(L"Только чтение", dir.Path());
  MakeEntry(L"Другой", dir.Path());
  SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY);
  Start();

  Select(L"Только чтение");
  dialogs.Answer(IDCANCEL);
  form1->MenuItem1Click();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  const DialogRequest& question = dialogs.asked[0];
  EXPECT_EQ(question.kind, DialogRequest::MessageBox);
  EXPECT_EQ(question.owner, form1->Handle());
  EXPECT_EQ(question.text, L"Удалить этот пункт меню?");
  EXPECT_EQ(question.caption, L"Вопрос");
  EXPECT_EQ(question.flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON1));
  EXPECT_TRUE(FileExists(link));
  EXPECT_EQ(Listed().size(), 2u);
  EXPECT_EQ(form1->StaticText3.Text(), dir.Path());

  dialogs.Answer(IDOK);
  form1->MenuItem1Click();
  EXPECT_FALSE(FileExists(link));
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Другой"}));
  ExpectNoDetails();
}

// A shortcut file named like a device (another system's disk or a share holds one): "Удалить"
// removes that file, not nothing at the device.
TEST_F(SendToTest, DeleteRemovesAnEntryWhoseFileIsNamedLikeADevice) {
  const std::string bytes = ReadFileBytes(MakeEntry(L"Образец", dir.Path()));
  const std::wstring device = L"\\\\?\\" + Entry(L"NUL");
  WriteFileBytes(device, bytes);
  Start();
  Select(L"NUL");
  dialogs.Answer(IDOK);
  form1->MenuItem1Click();
  EXPECT_FALSE(FileExists(device));
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Образец"}));
}

TEST_F(SendToTest, WithoutASelectionOnlyCreateActs) {
  const std::wstring link = MakeEntry(L"Архив", dir.Path());
  Start();
  form3->Edit1.SetText(L"old");
  form1->ListBox1Click();
  form1->MenuItem1Click();
  form1->MenuItem2Click();
  form1->MenuItem5Click();
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_TRUE(FileExists(link));
  EXPECT_FALSE(form3->Visible());
  EXPECT_EQ(form3->Edit1.Text(), L"old");
  ExpectNoDetails();

  EditedItemPath = link;
  form1->MenuItem3Click();
  EXPECT_TRUE(form3->Visible());
  EXPECT_EQ(EditedItemPath, L"");
  for (TEdit* edit : {&form3->Edit1, &form3->Edit2, &form3->Edit3}) EXPECT_EQ(edit->Text(), L"");
}

TEST_F(SendToTest, ChangeFillsTheEditorWithTheEntry) {
  const std::wstring target = SystemProgram(L"notepad.exe");
  MakeEntry(L"Блокнот", target, L"/a \"C:\\b c\"");
  const std::wstring other = MakeEntry(L"Другой", dir.Path());
  Start();
  Select(L"Блокнот");
  form1->MenuItem2Click();
  EXPECT_TRUE(form3->Visible());
  EXPECT_EQ(form3->Edit1.Text(), L"Блокнот");
  EXPECT_EQ(form3->Edit2.Text(), target);
  EXPECT_EQ(form3->Edit3.Text(), L"/a \"C:\\b c\"");
  EXPECT_EQ(EditedItemPath, Entry(L"Блокнот"));

  // The editor open, another entry replaces its texts.
  Select(L"Другой");
  form1->MenuItem2Click();
  EXPECT_EQ(form3->Edit1.Text(), L"Другой");
  EXPECT_EQ(form3->Edit2.Text(), dir.Path());
  EXPECT_EQ(form3->Edit3.Text(), L"");
  EXPECT_EQ(EditedItemPath, other);
}

TEST_F(SendToTest, StartOpensTheShortcutWhichStartsItsTarget) {
  // Wine keeps a link's target in the ANSI code page: the program's folder is plain ASCII.
  const std::wstring tools = dir.Folder(L"tools");
  std::filesystem::copy_file(WinePath(RECORDER_EXE), tools + L"\\recorder.exe");
  const std::wstring record = dir.Path() + L"\\record.txt";
  SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", record.c_str());
  MakeEntry(L"Запись", tools + L"\\recorder.exe", L"один \"два три\"");
  Start();

  Select(L"Запись");
  form1->MenuItem5Click();
  const std::vector<std::wstring> got = WaitForRecordLines(record, 20000);
  SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", nullptr);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(RemoveTrailingBackslashes(got[0]), tools);  // the shortcut's working folder
  EXPECT_EQ(got[2], L"один");
  EXPECT_EQ(got[3], L"два три");
}

TEST_F(SendToTest, ClosingTheListWindowEndsTheProgram) {
  Start();
  SendMessageW(form1->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(terminated, 1);
  // The editor's close box only hides it.
  form3->Show();
  SendMessageW(form3->Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form3->Visible());
  EXPECT_EQ(terminated, 1);
}
}  // namespace
