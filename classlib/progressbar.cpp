#include "progressbar.h"

#include <commctrl.h>

#include <algorithm>

TProgressBar::TProgressBar(TForm& parent) : TControl(parent, PROGRESS_CLASSW, L"", 0) {
  SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
}

void TProgressBar::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
  DisplayChanged();
}

void TProgressBar::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  DisplayChanged();
}

void TProgressBar::ApplyDisplay() {
  if (min_ != shownMin_ || max_ != shownMax_) {
    SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    shownMin_ = min_;
    shownMax_ = max_;
  }
  // A new range may have moved the window's own position.
  if (position_ != shownPosition_ || position_ != static_cast<int>(SendMessageW(Handle(), PBM_GETPOS, 0, 0))) {
    SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
    shownPosition_ = position_;
  }
}
