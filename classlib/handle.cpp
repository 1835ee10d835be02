#include "handle.h"

#include <utility>

TOwnedHandle::TOwnedHandle(TOwnedHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)), close_(other.close_) {}

TOwnedHandle& TOwnedHandle::operator=(TOwnedHandle&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    close_ = other.close_;
  }
  return *this;
}

bool TOwnedHandle::Close() {
  if (!IsOpen()) return true;
  return close_(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE;
}
