#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/Check.h"

// A private folder for a fuzz target's files, on tmpfs where there is one
// so syncs cost nothing; removed when the fuzzer exits.
struct ScratchFolder {
  std::filesystem::path path;
  explicit ScratchFolder(const std::string& name) {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm"
                                                           : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/vz-" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) abort();
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Writes `bytes` as the whole of `file`, or ends the run.
inline void WriteScratchFile(const std::filesystem::path& file, std::string_view bytes) {
  FILE* f = std::fopen(file.c_str(), "wb");
  Check(f != nullptr, "cannot write a scratch file");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
