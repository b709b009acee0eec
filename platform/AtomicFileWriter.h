#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vz {

// Replaces a file as a whole: the bytes go to a new file in the same folder,
// which is synced and then renamed over the target. Until Commit() succeeds
// the old file is untouched, so a crash or a full disk never leaves it half
// written. A symbolic link is followed and its target replaced.
//
// Ownership: owns the temporary file; destroying the writer without a
// successful Commit() removes it. Not thread-safe; one writer per target.
// Failure: every operation returns false once anything went wrong (the
// folder is not writable, the target is not a regular file or is read-only,
// a write or sync failed); errors are sticky, Commit() then reports false
// and Error() says what went wrong first. Nothing but the writer's own
// temporary file is ever removed.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::filesystem::path& target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool ok() const { return fd_ >= 0 && !failed_; }
  // Why the writer failed, for a message ("not a regular file", or the
  // system's text for the failing call); empty while nothing failed.
  const std::string& Error() const { return error_; }

  // Appends bytes; small writes are gathered into larger ones.
  bool Write(std::string_view bytes);

  // Flushes, syncs, renames over the target and syncs the folder.
  bool Commit();

 private:
  bool Flush();
  void Discard();
  void Fail(std::string reason);
  void FailWithErrno();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::string pending_;
  int fd_ = -1;
  bool failed_ = false;
  std::string error_;
};

// Writes `bytes` as the whole new content of `target` through an
// AtomicFileWriter. Returns false, leaving the old file as it was, on
// failure, with the reason in *error when given.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace vz
