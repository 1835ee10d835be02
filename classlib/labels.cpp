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

TStaticText::~TStaticText() {
  if (!font_) return;
  // The window goes first, so it never draws with a deleted font.
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
  DeleteObject(font_);
}

void TStaticText::SetFontSize(int points) {
  LOGFONTW face{};
  GetObjectW(DefaultFont(), sizeof face, &face);
  HDC screen = GetDC(nullptr);
  face.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  HFONT old = font_;
  font_ = CreateFontIndirectW(&face);
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  if (old) DeleteObject(old);
}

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
