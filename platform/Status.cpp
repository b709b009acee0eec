/*
 * Builds failures in layers: SystemError adds an errno value to what Error makes, and WithContext
 * prefixes the message of a copy, which keeps that errno value.
 */
#include "platform/Status.h"

#include <system_error>

namespace vz {

Status Status::Error(std::string message) {
  Status s;
  s.failed_ = true;
  s.message_ = std::move(message);
  return s;
}

Status Status::SystemError(int error) {
  return SystemError(error, std::error_code(error, std::generic_category()).message());
}

Status Status::SystemError(int error, std::string message) {
  Status s = Error(std::move(message));
  s.errno_ = error;
  return s;
}

Status Status::WithContext(std::string_view context) const {
  if (Ok()) return *this;
  Status s = *this;
  // Repeated calls put the latest context first, as in "outer: inner: reason".
  s.message_ = std::string(context) + ": " + message_;
  return s;
}

}  // namespace vz
