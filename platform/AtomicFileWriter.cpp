/*
 * Gathers bytes in memory and sends them in large writes to a temporary file beside the target,
 * which a rename then puts in the target's place. The constructor follows a link, checks the old
 * file and opens the temporary one. Write fills pending_, Flush empties it, and Commit flushes,
 * syncs, closes and renames in that order. Usable stops further writing once status_ holds a
 * failure, and Discard drops whatever temporary file is left.
 */
#include "platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>

namespace vz {
namespace {

constexpr size_t kGatherBytes = 1 << 20;

// The process id keeps programs apart and the counter keeps writers within one process apart.
std::string TempSuffix() {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
         std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL);
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped; a call
// broken off by a signal is repeated.
bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t done = ::write(fd, p, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);  // best effort: some file systems refuse to sync a folder
  ::close(dfd);
}

}  // namespace

void AtomicFileWriter::Fail(Status why) {
  if (status_.Ok()) status_ = std::move(why);
}

void AtomicFileWriter::FailWithErrno() { Fail(Status::SystemError(errno)); }

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target) : target_(target) {
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    target_ = std::filesystem::weakly_canonical(target_, ec);
    if (ec) {
      Fail(Status::SystemError(ec.value(), ec.message()));
      return;
    }
  }
  // Keep the old file's permissions; refuse what the user could not write
  // in place either (a folder, a device, a pipe, a read-only file): renaming
  // over those would replace them instead of writing into them.
  mode_t mode = 0666;
  bool keepMode = false;
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      Fail(Status::Error("not a regular file"));
      return;
    }
    if (::access(target_.c_str(), W_OK) != 0) {
      FailWithErrno();
      return;
    }
    mode = st.st_mode & 07777;
    keepMode = true;
  }
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    std::filesystem::path candidate = target_;
    candidate += TempSuffix();
    // O_EXCL makes a name already in use fail with EEXIST instead of opening that file, and the
    // loop then tries another suffix.
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      temp_ = candidate;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (fd_ < 0) {
    FailWithErrno();
    return;
  }
  // open() reduces the mode by the umask: an old 0664 under umask 022 would come out as 0644, so
  // the mode is set again.
  if (keepMode) ::fchmod(fd_, mode);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    // Resetting fd_ and temp_ lets Commit and then the destructor both call this without closing
    // or unlinking twice.
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool AtomicFileWriter::Usable() {
  // A committed writer has no file left to write into.
  if (fd_ < 0 && status_.Ok()) Fail(Status::Error("already committed"));
  return status_.Ok();
}

bool AtomicFileWriter::Flush() {
  if (!Usable()) return false;
  if (!pending_.empty() && !WriteAll(fd_, pending_.data(), pending_.size())) FailWithErrno();
  pending_.clear();
  return status_.Ok();
}

const Status& AtomicFileWriter::Write(std::string_view bytes) {
  if (!Usable()) return status_;
  // With 1048000 bytes pending, 1000 more would pass 1048576, so the pending ones go out first,
  // which also keeps the order. A piece of 1048576 bytes or more then skips the buffer.
  if (pending_.size() + bytes.size() > kGatherBytes) {
    if (!Flush()) return status_;
    if (bytes.size() >= kGatherBytes) {
      if (!WriteAll(fd_, bytes.data(), bytes.size())) FailWithErrno();
      return status_;
    }
  }
  pending_.append(bytes);
  return status_;
}

Status AtomicFileWriter::Commit() {
  if (!Flush()) {
    Discard();
    return status_;
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(fd_) != 0) {
    FailWithErrno();
    Discard();
    return status_;
  }
  const int fd = fd_;
  // Given up before close(), so that Discard cannot close the same number again if close() reports
  // an error.
  fd_ = -1;
  if (::close(fd) != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
    FailWithErrno();
    Discard();
    return status_;
  }
  temp_.clear();
  SyncFolder(target_.parent_path());
  return status_;
}

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  AtomicFileWriter writer(target);
  writer.Write(bytes);
  return writer.Commit();
}

}  // namespace vz
