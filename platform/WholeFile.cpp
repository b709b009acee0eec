/*
 * Opens the file once and does both the type check and the reads on that descriptor, so they
 * concern the same file even if the path is replaced meanwhile.
 */
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vz {

int ReadWholeFile(const std::filesystem::path& file, std::string& out) {
  out.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  }
  char chunk[65536];
  while (error == 0) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      // An interrupted read is simply retried; any other error ends the loop through its
      // condition.
      if (errno != EINTR) error = errno;
      continue;
    }
    out.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return error;
}

}  // namespace vz
