// The add dialog of the destination editor.
#include "Unit4.h"

#include "Unit3.h"
#include "dialogs.h"

TForm4* Form4 = nullptr;

TForm4::TForm4() : TForm(L"Добавить ", 526, 82) {
  Layout();
  Button1.OnClick = [this] { Button1Click(); };
  FormCreate();
}

void TForm4::Layout() {
  Edit1.SetBounds(32, 24, 345, 21);
  Button1.SetBounds(400, 24, 75, 25);
}

void TForm4::FormCreate() { Edit1.SetText(L""); }

void TForm4::Button1Click() {
  std::wstring text = Edit1.Text();
  if (text.empty()) {
    ShowMessage(L"Неизвестное имя папки");
    return;
  }
  // Only the first character is looked at: "/" alone is a folder, and so is a duplicate.
  if (text[0] != L'/') {
    ShowMessage(L"имя папки  должно начинаться на \"/\"");
    return;
  }
  Form3->ListBox1.Items().Add(text);
  Hide();
}
