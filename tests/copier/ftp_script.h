#pragma once
// Scripts for the scripted FTP server in the copier's tests: the login and well-behaved
// answers to a list of expected commands, so a test states only the commands it expects.
#include <string>
#include <vector>

#include "scripted_ftp_server.h"

using Lines = std::vector<std::string>;
inline const Lines kLogin = {"<connect>", "USER tester", "PASS secret", "TYPE I", "SYST"};

inline Lines Concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Answers for Commands in order: CWD 250, MKD 257, PASV a listener, STOR a stored file;
// ABOR and QUIT await no reply.
inline std::vector<ScriptStep> AnswersFor(const Lines& commands, std::vector<ScriptStep> script = LoginSteps()) {
  for (const std::string& c : commands) {
    if (c.rfind("CWD", 0) == 0) script.push_back(Reply("250 Directory successfully changed."));
    if (c.rfind("MKD", 0) == 0) script.push_back(Reply("257 Created."));
    if (c == "PASV") script.push_back(Pasv());
    if (c.rfind("STOR", 0) == 0) script.push_back(Store());
    if (c == "ABOR" || c == "QUIT") script.push_back(Silent());
  }
  return script;
}
