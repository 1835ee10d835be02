#include "labels.h"

TLabel::TLabel(TForm& parent, const std::wstring& caption)
    : TControl(parent, L"STATIC", caption, SS_LEFT | SS_NOPREFIX) {}

bool TLabel::ColorStatic(HDC dc, HBRUSH& brush) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  brush = GetSysColorBrush(COLOR_BTNFACE);
  return true;
}

TStaticText::TStaticText(TForm& parent, const std::wstring& caption)
    : TControl(parent, L"STATIC", caption, SS_LEFT | SS_NOPREFIX), color_(GetSysColor(COLOR_WINDOWTEXT)) {}

void TStaticText::SetFontColor(COLORREF color) {
  color_ = color;
  InvalidateRect(Handle(), nullptr, TRUE);
}

bool TStaticText::ColorStatic(HDC dc, HBRUSH& brush) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color_);
  brush = GetSysColorBrush(COLOR_BTNFACE);
  return true;
}
