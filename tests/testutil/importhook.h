#pragma once
// Points the test program's own import of a kernel32 function at a hook for the object's life,
// so a test can make the system fail where it will not on demand (a folder that cannot be
// listed, a disk that fills between two writes). The statically linked program code calls
// through these imports.
class ImportHook {
public:
  // Function: the import's name ("FindFirstFileW"); Hook: a function of the same type.
  ImportHook(const char* function, void* hook);
  ~ImportHook();
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;

  // False when the program imports no such function.
  bool Hooked() const { return slot_ != nullptr; }
  // The real function, for the hook to call.
  void* Original() const { return original_; }

private:
  void** slot_;
  void* original_ = nullptr;
};
