#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vz {

// How an internal operation ended: success, or a failure with a one-line
// reason. A failure caused by a system call keeps that call's errno value,
// so a caller can word it its own way (FileErrorText) even after clean-up
// calls have changed errno; any other failure has Errno() 0.
//
// Interfaces whose result is fixed as a boolean or a null pointer keep that
// shape and turn a Status into it once, where they return.
// A plain value: copyable, thread-safe as any value, never throws beyond
// the allocation of its message.
class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;

  // A failure with this reason and no errno value.
  static Status Error(std::string message);
  // A failed system call: errno value `error`, explained by the system's
  // own text unless a message is given.
  static Status SystemError(int error);
  static Status SystemError(int error, std::string message);

  bool Ok() const { return !failed_; }
  // The errno value of the failed call; 0 on success and for other failures.
  int Errno() const { return errno_; }
  // The reason; empty on success.
  const std::string& Message() const { return message_; }

  // The same failure with "context: " before its reason (a file's name, a
  // format); a success stays a success.
  Status WithContext(std::string_view context) const;

 private:
  bool failed_ = false;
  int errno_ = 0;
  std::string message_;
};

// A value, or the Status of the failure that prevented it. On failure
// Value() is T's default (an empty picture, a null pointer), so a caller
// that reads it anyway gets a defined empty result, never a crash.
// T must be default-constructible and movable. A plain value like Status.
template <class T>
class [[nodiscard]] StatusOr {
 public:
  StatusOr(T value) : value_(std::move(value)) {}
  // A failure. A successful Status carries no value, so it is kept as a
  // failure rather than passed off as one.
  StatusOr(Status status) : status_(status.Ok() ? Status::Error("no value") : std::move(status)) {}

  bool Ok() const { return status_.Ok(); }
  const Status& GetStatus() const { return status_; }
  const std::string& Message() const { return status_.Message(); }

  T& Value() & { return value_; }
  const T& Value() const& { return value_; }
  T&& Value() && { return std::move(value_); }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& operator*() & { return value_; }
  const T& operator*() const& { return value_; }

 private:
  Status status_;
  T value_{};
};

}  // namespace vz
