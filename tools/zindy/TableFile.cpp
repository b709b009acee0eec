#include "tools/zindy/TableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/zindy/Options.h"

namespace vz::cli {
namespace {

// The whole file, or the reason it cannot be read.
std::optional<std::string> ReadWhole(const std::string& file, std::string& reason) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    reason = std::strerror(EISDIR);
    return std::nullopt;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace

std::optional<GlyphTable> ReadTableFile(const char* command, const std::string& file,
                                        std::initializer_list<int32_t> fonts) {
  std::string reason;
  const std::optional<std::string> text = ReadWhole(file, reason);
  if (!text) {
    Failure(command, "cannot read the table '" + file + "': " + reason);
    return std::nullopt;
  }
  std::optional<GlyphTable> table = GlyphTable::FromText(*text);
  if (!table) {
    Failure(command, "'" + file + "' is not a glyph table");
    return std::nullopt;
  }
  for (const int32_t font : fonts) {
    if (table->FindSection(font) == nullptr) {
      Failure(command, "'" + file + "' is not a glyph table: it has no section " + std::to_string(font));
      return std::nullopt;
    }
  }
  return table;
}

}  // namespace vz::cli
