#pragma once
// Progress bar with a range and a position that stays within it. The window follows the
// values at most ten times a second (each update repaints); the values themselves are exact.
#include "control.h"

class TProgressBar : public TControl {
public:
  explicit TProgressBar(TForm& parent);
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetRange(int min, int max);
  void SetMax(int max) { SetRange(min_, max); }
  // Values outside the range are taken as its nearest end.
  void SetPosition(int position);

private:
  void ApplyDisplay() override;

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  // What the window shows.
  int shownMin_ = 0;
  int shownMax_ = 100;
  int shownPosition_ = 0;
};
