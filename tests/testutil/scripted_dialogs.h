#pragma once
// Stands in for every modal dialog during a test: records each request and answers it from
// a queue (IDOK when the queue is empty), so that no test ever waits on a real box.
#include <deque>
#include <vector>

#include "dialogs.h"

class ScriptedDialogs {
public:
  ScriptedDialogs() {
    SetDialogHandler([this](const DialogRequest& r) {
      asked.push_back(r);
      if (answers.empty()) return DialogAnswer{IDOK, {}};
      DialogAnswer a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  ~ScriptedDialogs() { SetDialogHandler(nullptr); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  void Answer(int result, std::wstring text = {}) { answers.push_back({result, std::move(text)}); }

  std::vector<DialogRequest> asked;
  std::deque<DialogAnswer> answers;
};
