#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// What tests need to know when the code under test is built with
// sanitizers (VZ_SANITIZED is set by tests/CMakeLists.txt in such a build).
namespace vz::test {

#ifdef VZ_SANITIZED
inline constexpr bool kInstrumented = true;
#else
inline constexpr bool kInstrumented = false;
#endif

// The exit code every sanitizer is told to use (tests/CMakeLists.txt), so
// that a report in a child program cannot pass for one of its own errors.
inline constexpr int kSanitizerExitCode = 86;

// A wait for work done by instrumented code: several times longer in a
// sanitizer build, where the program runs a few times slower. Checks stay
// the same; only the patience grows.
inline int ScaledWait(int milliseconds) { return kInstrumented ? milliseconds * 4 : milliseconds; }

// Environment entries for a child program of ours: the test's sanitizer
// options plus log_path, so every report lands in a file "<stem>.<pid>"
// that the test can look for even when the program is stopped by a signal.
// Empty outside a sanitizer build.
inline std::vector<std::string> SanitizerLogEnvironment(const std::filesystem::path& stem) {
  std::vector<std::string> env;
  if (!kInstrumented) return env;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
    const char* current = std::getenv(name);
    std::string value = current != nullptr ? current : "";
    if (!value.empty()) value += ':';
    // Later options override earlier ones.
    env.push_back(std::string(name) + "=" + value + "log_path=" + stem.string());
  }
  return env;
}

// The sanitizer reports written under SanitizerLogEnvironment(stem), one
// file per process that found a fault.
inline std::vector<std::filesystem::path> SanitizerReports(const std::filesystem::path& stem) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  const std::string prefix = stem.filename().string() + ".";
  for (const auto& entry : std::filesystem::directory_iterator(stem.parent_path(), ec)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

}  // namespace vz::test
