// Measures our components beside the programs a user would otherwise reach
// for, on the same inputs in one run, and writes the figures as a
// tab-separated table for the performance report.
//
//   peer_compare [--source DIR] [--out FILE] [--quick] [--only AREA]...
//   peer_compare --cut-tiles CAPTURE LETTERS OUTDIR
//
// AREA is one of words, capture, search, letters, screen. --cut-tiles makes
// the letter inputs: the six tiles of a board capture, named by LETTERS.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "bench/peers/Comparisons.h"
#include "bench/peers/TileCutter.h"

namespace {

// Tesseract's OpenMP runtime reads its thread limit once, when the library
// loads, so the limit has to be in the environment before the process
// starts: set it and start this program again.
void EnsureOneOpenMpThread(char** argv) {
  if (std::getenv("OMP_THREAD_LIMIT") != nullptr) return;
  setenv("OMP_THREAD_LIMIT", "1", 1);
  execv("/proc/self/exe", argv);
  std::perror("peer_compare: could not restart with OMP_THREAD_LIMIT=1");
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vz-peers-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--cut-tiles") == 0) {
    std::string error;
    if (vz::peers::CutTiles(argv[2], argv[3], argv[4], &error)) return 0;
    std::fprintf(stderr, "peer_compare: %s\n", error.c_str());
    return 1;
  }
  EnsureOneOpenMpThread(argv);
  vz::peers::Inputs in;
  in.sourceDir = VZ_SOURCE_DIR;
  std::string out = "peer-results.tsv";
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--source" && i + 1 < argc) {
      in.sourceDir = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--quick") {
      in.quick = true;
    } else if (a == "--only" && i + 1 < argc) {
      only.insert(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--source DIR] [--out FILE] [--quick] [--only AREA]...\n", argv[0]);
      return 2;
    }
  }
  ScratchFolder scratch;
  if (scratch.Path().empty()) {
    std::perror("peer_compare: no scratch folder");
    return 1;
  }
  in.scratch = scratch.Path();

  vz::peers::Report report;
  const struct {
    const char* area;
    void (*run)(const vz::peers::Inputs&, vz::peers::Report&);
  } comparisons[] = {{"letters", vz::peers::CompareLetters},      {"search", vz::peers::CompareSearch},
                     {"words", vz::peers::CompareWords},          {"capture", vz::peers::CompareCapture},
                     {"screen", vz::peers::CompareScreenReading}, {"screen", vz::peers::CompareScaledScreen}};
  for (const auto& c : comparisons) {
    if (!only.empty() && !only.count(c.area)) continue;
    std::fprintf(stderr, "peer_compare: %s...\n", c.area);
    c.run(in, report);
  }
  report.Print(stdout);
  if (!report.WriteTsv(out)) {
    std::fprintf(stderr, "peer_compare: could not write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
