// The destination-folder editor.
#include "Unit3.h"

#include "Unit1.h"
#include "Unit1Settings.h"
#include "Unit4.h"
#include "Unit5.h"
#include "dialogs.h"
#include "files.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : TForm(L"Редактор путей", 794, 312) {
  PopupMenu1.Add(N1);
  PopupMenu1.Add(N2);
  PopupMenu1.Add(N3);
  ListBox1.PopupMenu = &PopupMenu1;
  Layout();

  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
  Button5.OnClick = [this] { Button5Click(); };
  Button6.OnClick = [this] { Button6Click(); };
  N1.OnClick = [this] { N1Click(); };
  N2.OnClick = [this] { N2Click(); };
  N3.OnClick = [this] { N3Click(); };
}

void TForm3::Layout() {
  ListBox1.SetBounds(24, 16, 737, 201);
  Button1.SetBounds(32, 256, 75, 25);
  Button2.SetBounds(128, 256, 75, 25);
  Button4.SetBounds(216, 256, 75, 25);
  Button5.SetBounds(312, 256, 75, 25);
  Button6.SetBounds(392, 256, 75, 25);
  Button3.SetBounds(608, 256, 155, 25);
}

void FillPathEditor() {
  PathList.Clear();
  Form3->ListBox1.Items().Clear();
  std::wstring path = SettingsFilePath(L".path");
  if (!IsExistingFile(path)) return;
  PathList.LoadFromFile(path);
  Form3->ListBox1.Items().AddStrings(PathList.Strings());
}

void TForm3::Button1Click() {
  Form4->Edit1.SetText(L"");
  Form4->Show();
}

void TForm3::Button2Click() {
  int i = ListBox1.ItemIndex();
  if (i < 0) return;
  ListBox1.Items().Delete(i);
  ListBox1.SetItemIndex(-1);
}

void TForm3::Button3Click() {
  TItems rows = ListBox1.Items();
  PathList.Clear();
  for (int i = 0; i < rows.Count(); ++i) PathList.Add(rows[i]);
  // A file that cannot be written raises here: the combo box stays as it was and the
  // editor stays open with its rows.
  PathList.SaveToFile(SettingsFilePath(L".path"));

  TComboBox& combo = Form1->ComboBox1;
  std::wstring text = combo.Text();
  // PathList holds the rows now.
  combo.Items().Assign(PathList.Strings());
  // A destination typed in the main window stays, listed or not.
  combo.SetText(text);
  ShowMessage(L"сохранено");
  Hide();
}

void TForm3::Button4Click() {
  int i = ListBox1.ItemIndex();
  if (i < 0) return;
  // The dialog writes into this row wherever the user's other edits move it: a number of its
  // own rides on the row. A reload drops the rows and their numbers.
  ListBox1.Items().SetData(i, ++lastRowNumber_);
  Form5->EditedRow = lastRowNumber_;
  Form5->Edit1.SetText(ListBox1.Items()[i]);
  Form5->Show();
}

void TForm3::N1Click() { Button1Click(); }
// Each popup item does what its caption says, as the buttons of the same names do.
void TForm3::N2Click() { Button4Click(); }
void TForm3::N3Click() { Button2Click(); }

void TForm3::SwapWithNeighbour(int offset) {
  int i = ListBox1.ItemIndex();
  if (i < 0) return;
  // Both rows are read before anything is written, so a missing neighbour changes nothing.
  // Each folder takes its row number along, so a change dialog open for it follows it.
  ListBox1.Items().Exchange(i, i + offset);
  ListBox1.SetItemIndex(i);
}

void TForm3::Button5Click() { SwapWithNeighbour(-1); }
void TForm3::Button6Click() { SwapWithNeighbour(1); }
