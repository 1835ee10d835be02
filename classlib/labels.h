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
  // The colour of the text.
  void SetFontColor(COLORREF color);
  COLORREF FontColor() const { return color_; }
  bool ColorStatic(HDC dc, HBRUSH& brush) override;

private:
  COLORREF color_;
};
