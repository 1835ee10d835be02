#pragma once
// The bytes of one store on its data connection, sent so that the idle limit means what it says
// also over a slow link ("no byte moved for that long"), with the running total reported at
// least every kTickMs, also while a wait finds no room, and the connection ended in order.
//
// The system would queue megabytes of a store in its send buffer (Linux lets it grow to 4 MB,
// also under Wine): over a slow link those bytes take minutes to leave, while the sender sees
// no room and the end of the data comes long after the last send. So the buffer is bounded to
// about a second of the rate measured while it was full, between kMinBuffer and kMaxBuffer; a
// store over a link known to move more than kMaxBuffer a second keeps the system's own.
#include <cstdint>
#include <functional>

#include "ftpsocket.h"

class TDataSender {
public:
  // Called with the bytes sent so far; may let window messages run, and may throw to end the
  // transfer (an abort from a work event).
  using TTick = std::function<void(int64_t sent)>;

  // Data: the open data connection, made non-blocking here. Control: the control connection,
  // whose final reply also ends the wait at the end. IdleMs: the idle limit, 0 for none.
  // Size: what the store is to send. KnownRate: bytes per second that an earlier store of the
  // session measured, 0 when none did.
  TDataSender(TFtpSocket& data, const TFtpSocket& control, unsigned idleMs, int64_t size, uint64_t knownRate,
              TTick tick);
  TDataSender(const TDataSender&) = delete;
  TDataSender& operator=(const TDataSender&) = delete;

  // Sends all of Bytes; EFtpTimeout when the server took no byte for the idle limit.
  void Send(const char* bytes, size_t size);
  // Reports the bytes sent so far, now.
  void Report();
  // The orderly end (RFC 959 section 3.4.1, stream mode: the sender's close marks the end of
  // the file): the send side is shut, what the server sends on the connection is read and
  // dropped until it closes its side or its final reply arrives (ReplyWaiting: it is there
  // already), then the connection is closed. Closing with bytes unread would reset it and
  // drop what is still on its way. EFtpTimeout when the end does not come in time: the idle
  // limit, counted from the last send, and the time the bytes still queued may take.
  void Finish(bool replyWaiting);

  int64_t Sent() const { return sent_; }
  // Bytes per second measured while the send buffer was full; the known rate when there was
  // no such time.
  uint64_t Rate() const { return rate_; }

  static constexpr unsigned kTickMs = 100;
  static constexpr int kMinBuffer = 64 * 1024;
  static constexpr int kMaxBuffer = 4 * 1024 * 1024;
  // A store whose rate is not known yet is taken to move at least this fast when its end is
  // waited for.
  static constexpr uint64_t kSlowestRate = 1024;

private:
  static int BufferFor(uint64_t rate);
  void Measure(uint64_t now);
  void Tick();
  TReady Wait(bool write, bool withControl, unsigned limitMs, const wchar_t* silence);

  TFtpSocket& data_;
  const TFtpSocket& control_;
  unsigned idleMs_;
  TTick tick_;
  int buffer_ = 0;  // the send buffer set, 0: the system's own
  // The most the system may hold queued: twice the buffer set (Linux doubles it for its own
  // overhead), twice the largest for its own buffer, or a store smaller than the least.
  int64_t queueBound_ = 0;
  int64_t sent_ = 0;
  uint64_t rate_;
  uint64_t lastMove_;  // the last time a byte moved, less the time the ticks took
  uint64_t lastTick_;
  bool marked_ = false;  // a time at which the buffer was full, to measure the rate from
  uint64_t markTime_ = 0;
  int64_t markSent_ = 0;
};
