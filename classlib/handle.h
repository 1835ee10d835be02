#pragma once
// An owned handle of the system: a file or a search of a folder, closed exactly once, by the
// destructor or by Close where the caller must know whether closing succeeded (a written
// file's last data can fail to go out there).
#include <windows.h>

class TOwnedHandle {
public:
  // How the handle is closed: CloseHandle for a file, FindClose for what FindFirstFileW gives.
  using CloseFunction = BOOL(WINAPI*)(HANDLE);

  // Takes what an opening call returned; INVALID_HANDLE_VALUE (its failure) holds nothing.
  explicit TOwnedHandle(HANDLE handle, CloseFunction close = CloseHandle) : handle_(handle), close_(close) {}
  ~TOwnedHandle() { Close(); }
  TOwnedHandle(const TOwnedHandle&) = delete;
  TOwnedHandle& operator=(const TOwnedHandle&) = delete;
  TOwnedHandle(TOwnedHandle&& other) noexcept;
  TOwnedHandle& operator=(TOwnedHandle&& other) noexcept;

  HANDLE Get() const { return handle_; }
  // False when the opening call failed, and after Close.
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes the handle now; false, with the system's error code, when closing failed. Holding
  // nothing, it does nothing (the last error stays as it is) and gives true.
  bool Close();

private:
  HANDLE handle_;
  CloseFunction close_;
};
