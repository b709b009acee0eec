/*
 * Stages a folder that stops taking writes while one operation runs in it. The constructor picks
 * the means: an ordinary folder for the size limit, otherwise a small tmpfs mounted on it if the
 * system allows. Run() then puts the fault in force around the operation by filling the mount,
 * remounting it read-only, locking the folder through ReadOnlyFolder, or setting a resource limit
 * in a forked child. A null result means the fault or the child failed; skipReason_ holds the text
 * for a fault that this machine cannot stage.
 */
#include "tests/support/FaultyFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tests/support/ReadOnlyFolder.h"

namespace vz::test {
namespace {

// Room for the few small files a test prepares, and little more.
constexpr const char* kMountOptions = "size=64k,mode=0755";
// Counts as an entry of the folder while the operation runs, so an operation that lists the folder
// sees it.
constexpr const char* kFiller = ".filler";

}  // namespace

std::string FaultName(FolderFault fault) {
  switch (fault) {
    case FolderFault::kDiskFull: return "DiskFull";
    case FolderFault::kFileSizeLimit: return "FileSizeLimit";
    case FolderFault::kReadOnly: return "ReadOnlyFolder";
  }
  return "Unknown";
}

std::set<std::string> FaultyFolder::Entries() const { return EntryNames(path_); }

// A failed mount sets no skip reason for kReadOnly, because Run() can still try ReadOnlyFolder.
FaultyFolder::FaultyFolder(FolderFault fault) : fault_(fault), path_(base_ / "folder") {
  std::filesystem::create_directory(path_);
  if (fault_ == FolderFault::kFileSizeLimit) return;
  if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kMountOptions) == 0) {
    mounted_ = true;
  } else if (fault_ == FolderFault::kDiskFull) {
    skipReason_ = std::string("cannot mount a small tmpfs to fill up (") + std::strerror(errno) +
                  "); needs root or CAP_SYS_ADMIN";
  }
}

// The body runs before base_ is destroyed, so the mount is detached before TempDir removes the
// tree.
FaultyFolder::~FaultyFolder() {
  if (mounted_) {
    Remount(false);
    ::umount2(path_.c_str(), MNT_DETACH);
  }
}

bool FaultyFolder::Remount(bool readOnly) {
  // A remount replaces the old flags, so the two from the constructor are repeated; leaving them
  // out would drop them.
  const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
  return ::mount("tmpfs", path_.c_str(), "tmpfs", flags, kMountOptions) == 0;
}

bool FaultyFolder::FillDisk() {
  const std::filesystem::path filler = path_ / kFiller;
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> block(4096, 'f');
  // Whole blocks first, then single bytes into the last partial page.
  for (size_t chunk : {block.size(), size_t{1}}) {
    // With 4096-byte pages the 64k mount holds 16; if prepared files use 3, 13 whole blocks fit
    // and the next write ends the loop.
    while (::write(fd, block.data(), chunk) == static_cast<ssize_t>(chunk)) {
    }
  }
  // Read before close(), which could overwrite the errno of the last failed write.
  const bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

std::optional<std::string> FaultyFolder::Run(const std::function<std::string()>& operation) {
  if (!skipReason_.empty()) return std::nullopt;
  switch (fault_) {
    case FolderFault::kDiskFull: {
      if (!FillDisk()) return std::nullopt;
      std::string result = operation();
      // Removed before returning, so that Entries() shows what the operation left and not the
      // filler.
      std::filesystem::remove(path_ / kFiller);
      return result;
    }
    case FolderFault::kReadOnly: {
      if (mounted_) {
        if (!Remount(true)) return std::nullopt;
        std::string result = operation();
        Remount(false);
        return result;
      }
      // Lives until the return below has built its result, so the folder is locked for the whole
      // operation and unlocked afterwards.
      ReadOnlyFolder locked(path_);
      if (!locked.Active()) {
        skipReason_ = "cannot make a folder read-only here";
        return std::nullopt;
      }
      return operation();
    }
    case FolderFault::kFileSizeLimit: break;
  }

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    // A 20-byte write to an empty file stores 16 bytes, and the next write fails with EFBIG. The
    // limit covers regular files, not the pipe that carries the result.
    const rlimit limit{16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const std::string result = operation();
    const char* p = result.data();
    size_t left = result.size();
    while (left > 0) {
      const ssize_t n = ::write(pipeFds[1], p, left);
      if (n <= 0) ::_exit(4);
      p += n;
      left -= static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string result;
  char buf[512];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
    if (n > 0) {
      result.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  // Reaped only after the pipe is drained: a child with more text than the pipe holds would block
  // in write() and not exit.
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return result;
}

}  // namespace vz::test
