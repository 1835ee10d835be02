#pragma once
// Label and static text: texts the user cannot edit.
#include <string>

#include "control.h"

class TLabel : public TControl {
public:
  TLabel(TForm& parent, const std::wstring& caption);
  // Labels lie on the form's face colour.
  bool ColorStatic(HDC dc, HBRUSH& brush) override;
};

class TStaticText : public TControl {
public:
  TStaticText(TForm& parent, const std::wstring& caption);
  ~TStaticText() override;
  // The colour of the text.
  void SetFontColor(COLORREF color);
  COLORREF FontColor() const { return color_; }
  // The face of the other controls at another size, in points.
  void SetFontSize(int points);
  bool ColorStatic(HDC dc, HBRUSH& brush) override;

private:
  COLORREF color_;
  HFONT font_ = nullptr;  // owned; null while the default font is used
};
