#pragma once
// A scripted FTP server, by default on 127.0.0.1 with a port the system picks: it records
// every command line it receives and answers each from the next step of its script.
#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ScriptStep {
  enum class Kind {
    Reply,       // send Text
    Raw,         // send Text exactly as it stands, even without a line end
    Silent,      // send nothing
    Close,       // close the control connection without a reply
    Pasv,        // open a data listener and answer 227 (with the address 127.0.0.2)
    Port,        // take the address of the PORT argument and answer 200
    Store,       // 150, read the data connection to its end, then Text (226 when empty)
    StoreBreak,  // 150, read Limit bytes, reset the data connection, then Text (426 when empty)
    Flood,       // send the line Text again and again, Limit bytes in all, then its code + " end"
    Trickle,     // send Text one byte every Gap ms
    StoreStall,  // 150, read Limit bytes of the data, then read no more and answer nothing
    StoreSilent, // 150, read the data connection to its end, then answer nothing
    SlowStore,   // 150, read the data to its end with a pause of Gap ms after every Limit bytes, then 226
    ThinStore,   // as SlowStore, with a small receive buffer: the client's bytes queue on its side, as
                 // before a thin link
    TalkStore,   // as SlowStore, after sending Text on the data connection first
    Later,       // send Text after Gap ms
  };
  Kind kind = Kind::Reply;
  std::string text;  // one or more lines; a missing CRLF at the end is added
  size_t limit = 0;
  unsigned gap = 0;
  // When not 0: a client that neither sends a line nor closes within Hold ms after this step
  // is given up on. The server closes the connection and records "<hung up>", so a client that
  // would wait for ever fails its test instead of hanging it.
  unsigned hold = 0;
};

ScriptStep Reply(std::string text);
ScriptStep Raw(std::string bytes);
ScriptStep Silent();
ScriptStep CloseControl();
ScriptStep Pasv();
ScriptStep PortOk();
ScriptStep Store(std::string finalReply = "");
ScriptStep StoreBreak(size_t afterBytes);
ScriptStep Flood(std::string line, size_t totalBytes);
// Sends Text, if any, and then nothing: the client must give up (see ScriptStep::hold).
ScriptStep Stall(unsigned holdMs, std::string text = "");
ScriptStep Trickle(std::string text, unsigned gapMs);
ScriptStep StoreStall(size_t afterBytes, unsigned holdMs);
ScriptStep StoreSilent(unsigned holdMs);
ScriptStep SlowStore(size_t bytesPerGap, unsigned gapMs);
ScriptStep ThinStore(size_t bytesPerGap, unsigned gapMs);
// Writes Text on the data connection, then reads the data slowly; like every store step it
// takes a reset for the end of the data.
ScriptStep TalkStore(std::string text, size_t bytesPerGap, unsigned gapMs);
ScriptStep Later(std::string text, unsigned delayMs);
// The greeting and replies of a plain login (USER 331, PASS 230, TYPE 200, SYST 215).
std::vector<ScriptStep> LoginSteps();

struct ScriptedServerPlace {
  std::string address = "127.0.0.1";
  unsigned short port = 0;  // 0: one the system picks
  // When set, called on the server's thread as each connection and line arrives; its text is
  // recorded after them in brackets ("USER tester [hidden]").
  std::function<std::string()> note;
};

class ScriptedFtpServer {
public:
  // Each connection takes its greeting and its replies from the same script, in order.
  explicit ScriptedFtpServer(std::vector<ScriptStep> script, ScriptedServerPlace place = {});
  ~ScriptedFtpServer();
  ScriptedFtpServer(const ScriptedFtpServer&) = delete;
  ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

  unsigned short Port() const { return port_; }
  // False when the address and port could not be had.
  bool Listening() const { return listener_ != INVALID_SOCKET; }
  // Every line received so far, "<connect>" where a connection began, "<closed>" where the
  // client closed it, "<hung up>" where the server gave up on a silent client.
  std::vector<std::string> Commands();
  // Waits (at most 10 s) until Count connections have ended, then returns Commands().
  std::vector<std::string> CommandsAfterClose(int count = 1);
  // Waits (at most 10 s) until Count steps of the script, the greeting included, have been
  // carried out; what they sent has then arrived at the client.
  bool WaitSteps(size_t count);
  // The bytes of the last store.
  std::string Stored();
  // How many bytes of a flood the client took before it closed the connection (or all).
  size_t Flooded();

private:
  void Run();
  void Session(SOCKET s);
  // Carries out one step on the control connection; false when the step closes it.
  bool Perform(SOCKET s, const ScriptStep& step, const std::string& line);
  // False when the connection ended or, with Hold, nothing came in time (Given up set).
  bool ReadLine(SOCKET s, std::string& buffer, std::string& line, unsigned hold, bool& givenUp);
  bool WaitReadable(SOCKET s, unsigned limitMs = 0);
  bool WaitWritable(SOCKET s);
  void SendFlood(SOCKET s, const ScriptStep& step);
  // What a store step reads of its data connection.
  std::string ReadData(SOCKET data, const ScriptStep& step);
  // Reads Data to its end (a reset counts as one: Wine's reader sees no difference), with a
  // pause of Gap ms after every Pause bytes when Pause is not 0.
  void ReadToEnd(SOCKET data, std::string& bytes, size_t pause = 0, unsigned gapMs = 0);
  // Records a line that arrived, with the note when there is one.
  void Arrived(const std::string& line);
  SOCKET OpenData();
  void Record(const std::string& line);

  std::vector<ScriptStep> script_;
  std::function<std::string()> note_;
  size_t next_ = 0;
  SOCKET listener_ = INVALID_SOCKET;
  SOCKET dataListener_ = INVALID_SOCKET;
  sockaddr_in portAddress_{};
  bool havePort_ = false;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> commands_;
  std::string stored_;
  size_t flooded_ = 0;
  int closed_ = 0;
  size_t stepsDone_ = 0;
  std::thread thread_;
};
