/*
 * Takes write permission from a folder, then tests by creating a file whether that was enough.
 * Only if the file could still be made does it set the immutable flag, and a second test decides
 * Active(). The destructor undoes the steps in reverse order.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vz::test {
namespace {

bool SetImmutable(const std::filesystem::path& dir, bool on) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // Changes one bit and keeps the folder's other flags as they were read.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

bool CanCreateIn(const std::filesystem::path& dir) {
  const std::filesystem::path probe = dir / ".probe";
  // With O_EXCL success means a new entry was made, so the unlink below removes only the probe's
  // own file.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::permissions(
      dir_,
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove, ec);
  if (CanCreateIn(dir_)) immutable_ = SetImmutable(dir_, true);
  active_ = !CanCreateIn(dir_);
}

ReadOnlyFolder::~ReadOnlyFolder() {
  // Comes first because the mode of an immutable folder cannot be changed.
  if (immutable_) SetImmutable(dir_, false);
  std::error_code ec;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
}

}  // namespace vz::test
