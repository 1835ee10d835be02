#include "timer.h"

#include <windows.h>

#include "form.h"

TTimer::TTimer(TForm& owner, unsigned interval) : owner_(owner), interval_(interval) {}
TTimer::~TTimer() { Stop(); }

// The timer's identifier is its object's address, which the form hands back on WM_TIMER.
void TTimer::Start() { SetTimer(owner_.Handle(), reinterpret_cast<UINT_PTR>(this), interval_, nullptr); }
void TTimer::Stop() { KillTimer(owner_.Handle(), reinterpret_cast<UINT_PTR>(this)); }

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  enabled ? Start() : Stop();
}

void TTimer::Fire() {
  if (enabled_ && OnTimer) OnTimer();
}
