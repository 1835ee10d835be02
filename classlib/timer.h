#pragma once
// A timer of a form: while enabled, runs OnTimer every Interval milliseconds, fixed at its creation.
#include <functional>

class TForm;

class TTimer {
public:
  explicit TTimer(TForm& owner, unsigned interval = 1000);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::function<void()> OnTimer;

  // Called by the form when the timer's time has come.
  void Fire();

private:
  void Start();
  void Stop();
  TForm& owner_;
  const unsigned interval_;
  bool enabled_ = false;
};
