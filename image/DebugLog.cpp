#include "image/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/FileLocations.h"

namespace vz {

namespace {

// Appends one line; the first line of a log (firstWrite) clears the old file.
void AppendLine(const std::filesystem::path& path, std::string_view line, bool& firstWrite) {
  if (path.empty()) return;
  if (line.size() >= DebugLogFile::kLineBuffer) line = line.substr(0, DebugLogFile::kLineBuffer - 1);
  // The folder is never made: its absence is how logging is switched off.
  std::error_code ec;
  if (!std::filesystem::is_directory(path.parent_path(), ec)) return;
  if (firstWrite) {
    std::filesystem::remove(path, ec);
    firstWrite = false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> fp(std::fopen(path.c_str(), "a"), &std::fclose);
  if (!fp) return;
  std::fwrite(line.data(), 1, line.size(), fp.get());
  std::fputc('\n', fp.get());
}

}  // namespace

void DebugLogFile::Append(std::string_view line) {
  std::lock_guard<std::mutex> lock(mutex_);
  AppendLine(path_, line, firstWrite_);
}

std::filesystem::path DefaultDebugLogPath() {
  const std::filesystem::path state = ProgramFiles().state;
  if (state.empty()) return {};
  return state / "Karvo" / "DebugLog.txt";
}

void DebugLog(const char* format, ...) {
  static std::mutex mutex;
  static bool firstWrite = true;

  std::vector<char> buffer(DebugLogFile::kLineBuffer);
  va_list args;
  va_start(args, format);
  // vsnprintf cuts an over-long line at the buffer's end.
  const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  if (n < 0) return;

  std::lock_guard<std::mutex> lock(mutex);
  AppendLine(DefaultDebugLogPath(), buffer.data(), firstWrite);
}

}  // namespace vz
