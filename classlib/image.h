#pragma once
// Image: a bitmap drawn unscaled from the area's top-left corner; what does not fit is cut off.
#include "control.h"

class TImage : public TControl {
public:
  explicit TImage(TForm& parent);
  ~TImage() override;
  // Takes ownership of the bitmap.
  void SetBitmap(HBITMAP bitmap);
  HBITMAP Bitmap() const { return bitmap_; }
  void DrawItem(const DRAWITEMSTRUCT& draw) override;

private:
  HBITMAP bitmap_ = nullptr;
};
