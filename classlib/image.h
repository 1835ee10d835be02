#pragma once
// Image: a bitmap or an icon drawn unscaled from the area's top-left corner; what does not fit
// is cut off.
#include <string>

#include "control.h"

class TImage : public TControl {
public:
  explicit TImage(TForm& parent);
  ~TImage() override;
  // Takes ownership of the bitmap; the picture held before is released.
  void SetBitmap(HBITMAP bitmap);
  HBITMAP Bitmap() const { return bitmap_; }
  // Takes ownership of the icon, drawn at its own size; the picture held before is released.
  void SetIcon(HICON icon);
  HICON Icon() const { return icon_; }
  void DrawItem(const DRAWITEMSTRUCT& draw) override;

private:
  void ReleasePicture();
  HBITMAP bitmap_ = nullptr;
  HICON icon_ = nullptr;
};

// The shell's icon for a file: the file's own first icon or, when it has none, the first icon of
// the program associated with it (ExtractAssociatedIconW with the program's instance). The caller
// owns the icon; null when the shell has none.
HICON AssociatedIcon(const std::wstring& fileName);
