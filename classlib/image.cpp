#include "image.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

TImage::TImage(TForm& parent) : TControl(parent, L"STATIC", L"", SS_OWNERDRAW) {}

TImage::~TImage() { ReleasePicture(); }

void TImage::ReleasePicture() {
  if (bitmap_) DeleteObject(bitmap_);
  if (icon_) DestroyIcon(icon_);
  bitmap_ = nullptr;
  icon_ = nullptr;
}

void TImage::SetBitmap(HBITMAP bitmap) {
  ReleasePicture();
  bitmap_ = bitmap;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::SetIcon(HICON icon) {
  ReleasePicture();
  icon_ = icon;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::DrawItem(const DRAWITEMSTRUCT& draw) {
  FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if (icon_) DrawIconEx(draw.hDC, 0, 0, icon_, 0, 0, 0, nullptr, DI_NORMAL);
  if (!bitmap_) return;
  HDC memory = CreateCompatibleDC(draw.hDC);
  HGDIOBJ old = SelectObject(memory, bitmap_);
  BitBlt(draw.hDC, 0, 0, draw.rcItem.right - draw.rcItem.left, draw.rcItem.bottom - draw.rcItem.top, memory, 0,
         0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

HICON AssociatedIcon(const std::wstring& fileName) {
  // The call may write the associated program's path into the buffer, up to MAX_PATH characters.
  std::vector<wchar_t> buffer(std::max<size_t>(MAX_PATH, fileName.size() + 1), L'\0');
  std::copy(fileName.begin(), fileName.end(), buffer.begin());
  WORD index = 0;
  HICON icon = ExtractAssociatedIconW(GetModuleHandleW(nullptr), buffer.data(), &index);
  if (reinterpret_cast<UINT_PTR>(icon) > 1) return icon;
  // Wine's icon extraction reports a file without icons as an error rather than as 1, so its
  // ExtractAssociatedIconW never tries the associated program: try it here, as Windows does.
  wchar_t program[MAX_PATH] = L"";
  if (reinterpret_cast<INT_PTR>(FindExecutableW(fileName.c_str(), nullptr, program)) <= 32 || !program[0])
    return nullptr;
  icon = ExtractIconW(GetModuleHandleW(nullptr), program, 0);
  return reinterpret_cast<UINT_PTR>(icon) > 1 ? icon : nullptr;
}
