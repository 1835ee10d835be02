#include "image.h"

TImage::TImage(TForm& parent) : TControl(parent, L"STATIC", L"", SS_OWNERDRAW) {}

TImage::~TImage() {
  if (bitmap_) DeleteObject(bitmap_);
}

void TImage::SetBitmap(HBITMAP bitmap) {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = bitmap;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::DrawItem(const DRAWITEMSTRUCT& draw) {
  FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if (!bitmap_) return;
  HDC memory = CreateCompatibleDC(draw.hDC);
  HGDIOBJ old = SelectObject(memory, bitmap_);
  BitBlt(draw.hDC, 0, 0, draw.rcItem.right - draw.rcItem.left, draw.rcItem.bottom - draw.rcItem.top, memory, 0,
         0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}
