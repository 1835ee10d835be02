#pragma once
// The application: the one global object of a windowed program. It starts COM and the common
// controls, runs the message loop, lets pending messages run and ends the process. The top of
// the class library: no other unit of it includes this one.
#include <windows.h>

#include <functional>

class TForm;

class TApplication {
public:
  // COM for the process (the shortcut routines need it) and the common controls.
  void Initialize();
  // Shows the main form and dispatches messages until the loop ends.
  void Run(TForm& mainForm);
  // Lets every queued window message run, then returns.
  void ProcessMessages();
  // Ends the process at once with exit code 0.
  void Terminate();
  // What Terminate does instead of ending the process; an empty handler brings the real end back.
  void SetTerminateHandler(std::function<void()> handler) { terminateHandler_ = std::move(handler); }

private:
  bool DispatchOne(MSG& msg);
  std::function<void()> terminateHandler_;
};

extern TApplication Application;
