// The change dialog of the destination editor.
#include "Unit5.h"

#include "Unit3.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() : TForm(L"Изменить", 678, 60) {
  Layout();
  Button1.OnClick = [this] { Button1Click(); };
  FormCreate();
}

void TForm5::Layout() {
  Edit1.SetBounds(32, 16, 537, 21);
  Button1.SetBounds(584, 16, 75, 25);
}

void TForm5::FormCreate() { Edit1.SetText(L""); }

void TForm5::Button1Click() {
  std::wstring text = Edit1.Text();
  if (text.empty()) return;
  TListBox& list = Form3->ListBox1;
  // The row the dialog was opened for, wherever it is now, not the one selected meanwhile.
  // When it was deleted, or the list reloaded, while the dialog was open, the text is not
  // lost but appended.
  int i = EditedRow != 0 ? list.Items().IndexOfData(EditedRow) : -1;
  if (i >= 0) {
    list.Items().Put(i, text);
    list.SetItemIndex(i);
  } else {
    list.Items().Add(text);
    list.SetItemIndex(-1);
  }
  Hide();
}
