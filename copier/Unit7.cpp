// The server search window.
#include "Unit7.h"

#include "Unit1.h"
#include "dialogs.h"

TForm7* Form7 = nullptr;
std::wstring SearchPrefix;

namespace {
constexpr int kClientWidth = 374;
constexpr int kClientHeight = 216;
constexpr COLORREF kPreviewColor = RGB(255, 0, 0);
}  // namespace

TForm7::TForm7() : TForm(L"Поиск FTP сервера", kClientWidth, kClientHeight) {
  StaticText2.SetFontColor(kPreviewColor);
  StaticText4.SetFontColor(kPreviewColor);
  Layout();

  Edit1.OnChange = [this] { Edit1Change(); };
  Edit2.OnChange = [this] { Edit2Change(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  OnClose = [this] { Button2Click(); };

  FormCreate();
}

void TForm7::Layout() {
  StaticText5.SetBounds(96, 24, 70, 17);
  Edit1.SetBounds(170, 21, 56, 23);
  StaticText6.SetBounds(96, 58, 70, 17);
  Edit2.SetBounds(170, 55, 56, 23);
  // The preview: both addresses in one column, the first after the sentence, the last after "До".
  StaticText1.SetBounds(16, 104, 186, 17);
  StaticText2.SetBounds(204, 104, 156, 17);
  StaticText3.SetBounds(176, 128, 26, 17);
  StaticText4.SetBounds(204, 128, 156, 17);
  Button2.SetBounds(16, 172, 110, 28);
  Button1.SetBounds(248, 172, 110, 28);
}

void TForm7::FormCreate() {
  Edit1.SetText(L"1");
  Edit2.SetText(L"10");
}

void TForm7::Edit1Change() { StaticText2.SetText(SearchPrefix + Edit1.Text()); }

void TForm7::Edit2Change() { StaticText4.SetText(SearchPrefix + Edit2.Text()); }

void TForm7::Button1Click() {
  // Saved as typed; a range that cannot be converted is found by the scan, which runs also when
  // the range could not be saved.
  const std::wstring path = SettingsFilePath(L".inisearch");
  if (unsigned long error = WritePipeLineFile(path, Edit1.Text(), Edit2.Text()))
    ShowMessage(L"Ошибка 70\n" + NotSavedMessage(path, error));
  SearchState = TSearchState::Scan;
  Hide();
}

void TForm7::Button2Click() {
  SearchState = TSearchState::Cancelled;
  Hide();
}
