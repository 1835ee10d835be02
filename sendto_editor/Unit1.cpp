// The list window of the Send-To editor.
#include "Unit1.h"

#include "Unit3.h"
#include "appearance.h"
#include "application.h"
#include "dialogs.h"
#include "files.h"
#include "mylnk.h"
#include "mysys.h"
#include "stringlist.h"

TForm1* Form1 = nullptr;
std::wstring EditedItemPath;

namespace {
constexpr int kClientWidth = 543;
constexpr int kClientHeight = 524;
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

std::wstring EntryPath(const std::wstring& name) { return GetSendToFolder() + name + L".lnk"; }
}  // namespace

TForm1::TForm1() : TForm(L"Редактор SendTo", kClientWidth, kClientHeight) {
  // FillSendToList works on the window through Form1, and the creation below runs it.
  Form1 = this;

  PopupMenu1.Add(MenuItem1);
  PopupMenu1.Add(MenuItem2);
  PopupMenu1.Add(MenuItem3);
  PopupMenu1.Add(MenuItem4);
  PopupMenu1.Add(MenuItem5);
  ListBox1.PopupMenu = &PopupMenu1;

  StaticText7.SetFontColor(kGreen);
  SetFontSize(StaticText7, 12, false);
  StaticText3.SetFontColor(kRed);
  StaticText4.SetFontColor(kRed);
  Layout();

  ListBox1.OnClick = [this] { ListBox1Click(); };
  MenuItem1.OnClick = [this] { MenuItem1Click(); };
  MenuItem2.OnClick = [this] { MenuItem2Click(); };
  MenuItem3.OnClick = [this] { MenuItem3Click(); };
  MenuItem5.OnClick = [this] { MenuItem5Click(); };
  // Closing the list window ends the program.
  OnClose = [] { Application.Terminate(); };

  FormCreate();
}

void TForm1::Layout() {
  StaticText7.SetBounds(16, 12, 511, 24);
  StaticText8.SetBounds(16, 40, 511, 17);
  StaticText6.SetBounds(16, 72, 321, 17);
  ListBox1.SetBounds(16, 92, 321, 257);
  StaticText1.SetBounds(16, 362, 200, 17);
  StaticText3.SetBounds(16, 380, 511, 32);
  StaticText2.SetBounds(16, 418, 200, 17);
  StaticText4.SetBounds(16, 436, 511, 17);
  StaticText5.SetBounds(16, 464, 100, 17);
  Image4.SetBounds(16, 484, 33, 33);
}

void TForm1::FormCreate() { FillSendToList(); }

std::wstring TForm1::SelectedItemPath() const {
  int index = ListBox1.ItemIndex();
  if (index < 0) return {};
  return EntryPath(ListBox1.Items()[index]);
}

void TForm1::ListBox1Click() {
  std::wstring path = SelectedItemPath();
  if (path.empty()) return;
  std::wstring target, arguments;
  ReadShortcut(path, target, arguments);
  StaticText3.SetText(target);
  StaticText4.SetText(arguments);
  Image4.SetVisible(false);
  // A folder or a missing target has no icon to show.
  if (IsExistingFile(target)) {
    Image4.SetIcon(AssociatedIcon(target));
    Image4.SetVisible(true);
  }
}

void TForm1::MenuItem1Click() {
  std::wstring path = SelectedItemPath();
  if (path.empty()) return;
  if (ShowMessageBox(Handle(), L"Удалить этот пункт меню?", L"Вопрос", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON1) !=
      IDOK)
    return;
  ForceDeleteFile(path);
  FillSendToList();
}

void TForm1::MenuItem2Click() {
  int index = ListBox1.ItemIndex();
  if (index < 0) return;
  std::wstring name = ListBox1.Items()[index];
  std::wstring path = EntryPath(name);
  std::wstring target, arguments;
  ReadShortcut(path, target, arguments);
  Form3->Edit1.SetText(name);
  Form3->Edit2.SetText(target);
  Form3->Edit3.SetText(arguments);
  EditedItemPath = path;
  Form3->Show();
}

void TForm1::MenuItem3Click() {
  EditedItemPath.clear();
  Form3->Edit1.SetText(L"");
  Form3->Edit2.SetText(L"");
  Form3->Edit3.SetText(L"");
  Form3->Show();
}

void TForm1::MenuItem5Click() {
  std::wstring path = SelectedItemPath();
  if (path.empty()) return;
  // The shell opens the shortcut file, which starts its target with the shortcut's own
  // arguments and working folder. A failed start shows nothing.
  RunProgram(path, L"", L"", 0);
}

void FillSendToList() {
  TForm1& form = *Form1;
  form.StaticText3.SetText(L"");
  form.Image4.SetVisible(false);
  form.StaticText4.SetText(L"");
  form.ListBox1.Items().Clear();
  TStringList paths;
  FindFiles(L"*.lnk", GetSendToFolder(), false, paths);
  std::vector<std::wstring> names;
  for (const std::wstring& path : paths.Strings()) names.push_back(ExtractBaseName(path));
  form.ListBox1.Items().AddStrings(names);
}
