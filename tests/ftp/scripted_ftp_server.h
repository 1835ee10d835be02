#pragma once
// A scripted FTP server on 127.0.0.1 with a port the system picks: it records every
// command line it receives and answers each from the next step of its script.
#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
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
  };
  Kind kind = Kind::Reply;
  std::string text;  // one or more lines; a missing CRLF at the end is added
  size_t limit = 0;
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
// The greeting and replies of a plain login (USER 331, PASS 230, TYPE 200, SYST 215).
std::vector<ScriptStep> LoginSteps();

class ScriptedFtpServer {
public:
  // Each connection takes its greeting and its replies from the same script, in order.
  explicit ScriptedFtpServer(std::vector<ScriptStep> script);
  ~ScriptedFtpServer();
  ScriptedFtpServer(const ScriptedFtpServer&) = delete;
  ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

  unsigned short Port() const { return port_; }
  // Every line received so far, "<connect>" where a connection began, "<closed>" where the
  // client closed it.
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
  bool ReadLine(SOCKET s, std::string& buffer, std::string& line);
  bool WaitReadable(SOCKET s);
  bool WaitWritable(SOCKET s);
  void SendFlood(SOCKET s, const ScriptStep& step);
  SOCKET OpenData();
  void Record(const std::string& line);

  std::vector<ScriptStep> script_;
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
