#include "appearance.h"

#include <shellapi.h>

#include <map>
#include <utility>

void SetBorderIcons(TForm& form, bool systemMenu, bool minimize, bool maximize) {
  HWND h = form.Handle();
  SIZE client = form.ClientSize();
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  if (systemMenu) style |= WS_SYSMENU;
  if (minimize) style |= WS_MINIMIZEBOX;
  if (maximize) style |= WS_MAXIMIZEBOX;
  SetWindowLongPtrW(h, GWL_STYLE, style);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  form.SetClientSize(client.cx, client.cy);
}

void SetFontSize(TControl& control, int pointSize, bool bold) {
  // One font per size and weight, alive until the program ends, as the controls using it are.
  static std::map<std::pair<int, bool>, HFONT> fonts;
  HFONT& font = fonts[{pointSize, bold}];
  if (!font) {
    LOGFONTW lf{};
    GetObjectW(DefaultFont(), sizeof lf, &lf);
    HDC screen = GetDC(nullptr);
    lf.lfHeight = -MulDiv(pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font = CreateFontIndirectW(&lf);
  }
  SendMessageW(control.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void SetFolderPicture(TButton& button) {
  // The icon the shell shows for any folder; no folder need exist for it.
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                      SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES) ||
      !info.hIcon)
    return;
  HWND h = button.Handle();
  SetWindowLongPtrW(h, GWL_STYLE, GetWindowLongPtrW(h, GWL_STYLE) | BS_ICON | BS_FLAT);
  // The button keeps the icon for as long as the program runs.
  SendMessageW(h, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(info.hIcon));
}
