#include "ftpdata.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "ftperror.h"

namespace {
// How many milliseconds of the rate the send buffer holds.
constexpr uint64_t kBufferMs = 1000;
// The rate is measured between two times at which the buffer was full, and how full it is then
// may differ by a piece of the system's own (up to 64 KB): so over at least two buffers' worth
// and half a second, or at once over eight buffers' worth (a fast link, which a small buffer
// holds back and a bigger one should not).
constexpr uint64_t kMeasureMs = 500;
constexpr int64_t kMeasureBuffers = 2;
constexpr int64_t kQuickBuffers = 8;
}  // namespace

TDataSender::TDataSender(TFtpSocket& data, const TFtpSocket& control, unsigned idleMs, int64_t size,
                         uint64_t knownRate, TTick tick)
    : data_(data), control_(control), idleMs_(idleMs), tick_(std::move(tick)), rate_(knownRate) {
  data_.MakeNonBlocking();
  // A store no larger than the least buffer never has more than itself queued, and one over a
  // link known to be fast empties even the largest buffer within a second: those keep the
  // system's own, which grows with the link. A size set by hand stops that growth, and Linux,
  // also under Wine, caps it (by default at 208 KB, of which it keeps twice): too little for a
  // far fast server.
  if (size > kMinBuffer && BufferFor(knownRate) < kMaxBuffer) {
    buffer_ = BufferFor(knownRate);
    data_.SetSendBuffer(buffer_);
  }
  queueBound_ = size <= kMinBuffer ? size : 2 * static_cast<int64_t>(buffer_ ? buffer_ : kMaxBuffer);
  lastMove_ = lastTick_ = GetTickCount64();
}

int TDataSender::BufferFor(uint64_t rate) {
  const uint64_t wanted = rate * kBufferMs / 1000;
  return static_cast<int>(std::clamp<uint64_t>(wanted, kMinBuffer, kMaxBuffer));
}

void TDataSender::Send(const char* bytes, size_t size) {
  while (size > 0) {
    const size_t took = data_.TrySend(bytes, size);
    if (took > 0) {
      bytes += took;
      size -= took;
      sent_ += static_cast<int64_t>(took);
      lastMove_ = GetTickCount64();
      if (lastMove_ - lastTick_ >= kTickMs) Tick();
      continue;
    }
    // The buffer is full: what goes into it from now on is what has left it.
    Measure(GetTickCount64());
    Wait(true, false, idleMs_, L"Timed out: the server took no data for ");
  }
}

void TDataSender::Report() { Tick(); }

void TDataSender::Measure(uint64_t now) {
  if (!marked_) {
    marked_ = true;
    markTime_ = now;
    markSent_ = sent_;
    return;
  }
  const int64_t moved = sent_ - markSent_;
  const int64_t buffer = buffer_ ? buffer_ : kMinBuffer;
  const bool enough = now - markTime_ >= kMeasureMs ? moved >= kMeasureBuffers * buffer : moved >= kQuickBuffers * buffer;
  if (!enough) return;
  rate_ = static_cast<uint64_t>(moved) * 1000 / std::max<uint64_t>(now - markTime_, 1);
  markTime_ = now;
  markSent_ = sent_;
  if (buffer_ == 0) return;  // the system's own
  // Only a change worth a call.
  const int wanted = BufferFor(rate_);
  if (wanted > buffer_ + buffer_ / 4 || wanted < buffer_ - buffer_ / 4) {
    data_.SetSendBuffer(wanted);
    buffer_ = wanted;
    queueBound_ = 2 * static_cast<int64_t>(buffer_);
  }
}

void TDataSender::Finish(bool replyWaiting) {
  data_.Shutdown();
  if (!replyWaiting) {
    // What may still be queued takes its time to leave at the rate measured.
    const int64_t queued = std::min(sent_, queueBound_);
    const uint64_t rate = std::max(rate_, kSlowestRate);
    const uint64_t allowance = std::min<uint64_t>(idleMs_, static_cast<uint64_t>(queued) * 1000 / rate);
    const unsigned limit = idleMs_ ? idleMs_ + static_cast<unsigned>(allowance) : 0;
    lastMove_ = GetTickCount64();
    char sink[4096];
    for (;;) {
      // Once the final reply has come, the server has seen the end: what it may have sent on the
      // data connection no longer matters.
      if (Wait(false, true, limit, L"Timed out: the server did not end the data connection within ") ==
          TReady::Other)
        break;
      size_t got = 0;
      try {
        if (!data_.TryReceive(sink, sizeof sink, got)) continue;
      } catch (const EFtpError&) {
        break;  // reset by the server: its reply tells what it made of the store
      }
      if (got == 0) break;  // the server has closed its side
      lastMove_ = GetTickCount64();
    }
  }
  data_.Close();
}

void TDataSender::Tick() {
  const uint64_t before = GetTickCount64();
  tick_(sent_);
  // A work event may let the window run for long (a message box): that is no silence of the server's.
  lastTick_ = GetTickCount64();
  lastMove_ += lastTick_ - before;
}

TReady TDataSender::Wait(bool write, bool withControl, unsigned limitMs, const wchar_t* silence) {
  for (;;) {
    uint64_t now = GetTickCount64();
    if (now - lastTick_ >= kTickMs) {
      Tick();
      now = GetTickCount64();
    }
    const uint64_t silent = now > lastMove_ ? now - lastMove_ : 0;
    if (limitMs != 0 && silent >= limitMs) throw EFtpTimeout(silence + LimitText(limitMs));
    uint64_t slice = kTickMs - std::min<uint64_t>(kTickMs, now - lastTick_);
    if (limitMs != 0) slice = std::min<uint64_t>(slice, limitMs - silent);
    const TReady ready = WaitReady(data_, write, withControl ? &control_ : nullptr, static_cast<unsigned>(slice));
    if (ready != TReady::None) return ready;
  }
}
