#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace vz {

// Replaces a file as a whole: the bytes go to a new file in the same folder,
// which is synced and then renamed over the target. Until Commit() succeeds
// the old file is untouched, so a crash or a full disk never leaves it half
// written. A symbolic link is followed and its target replaced.
//
// Ownership: owns the temporary file; destroying the writer without a
// successful Commit() removes it. Not thread-safe; one writer per target.
// Failure: every operation returns a failed Status once anything went wrong
// (the folder is not writable, the target is not a regular file or is
// read-only, a write or sync failed); errors are sticky, so Commit() then
// fails too and GetStatus() keeps what went wrong first: the failing call's
// errno value and text, or "not a regular file" with errno value 0. Nothing
// but the writer's own temporary file is ever removed.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::filesystem::path& target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Success while nothing has failed.
  const Status& GetStatus() const { return status_; }

  // Appends bytes; small writes are gathered into larger ones. A failure
  // may be left unchecked here: it is sticky and Commit() reports it.
  const Status& Write(std::string_view bytes);

  // Flushes, syncs, renames over the target and syncs the folder.
  Status Commit();

 private:
  bool Usable();
  bool Flush();
  void Discard();
  void Fail(Status why);
  void FailWithErrno();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::string pending_;
  int fd_ = -1;
  Status status_;
};

// Writes `bytes` as the whole new content of `target` through an
// AtomicFileWriter. On failure the old file stays as it was and the Status
// says why, as AtomicFileWriter::GetStatus() does.
Status WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace vz
