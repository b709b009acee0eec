// Our word finder against the `an` anagram program: both list the words of
// 3 to 6 letters that a rack of six tiles spells, from the same file.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/peers/Comparisons.h"
#include "engine/DictionaryStore.h"
#include "engine/WordFinder.h"
#include "platform/Settings.h"
#include "tests/support/ChildProcess.h"

namespace vz::peers {
namespace {

constexpr int kRacks = 100;

bool IsPlayable(const std::string& w) {
  return w.size() >= 3 && w.size() <= 6 && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The shipped dictionary cut to what both programs can use alike: lower-case
// words of 3 to 6 letters, one per line.
std::vector<std::string> PlayableWords(const std::filesystem::path& dictionary) {
  std::ifstream in(dictionary, std::ios::binary);
  std::vector<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (IsPlayable(line)) words.push_back(line);
  }
  return words;
}

// Racks as the game deals them: the letters of a six-letter word, mixed.
// Every n-th six-letter word, shuffled by a fixed-seed Fisher-Yates, so the
// racks are the same on every run and machine.
std::vector<std::string> Racks(const std::vector<std::string>& words) {
  std::vector<std::string> six;
  for (const std::string& w : words) {
    if (w.size() == 6) six.push_back(w);
  }
  std::vector<std::string> racks;
  if (six.empty()) return racks;
  std::mt19937 random(20261212);
  const size_t stride = std::max<size_t>(1, six.size() / kRacks);
  for (size_t i = 0; i < six.size() && racks.size() < kRacks; i += stride) {
    std::string rack = six[i];
    for (size_t k = rack.size() - 1; k > 0; --k) std::swap(rack[k], rack[random() % (k + 1)]);
    racks.push_back(rack);
  }
  return racks;
}

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) out.insert(line);
  }
  return out;
}

}  // namespace

void CompareWords(const Inputs& in, Report& report) {
  Row row{.area = "words",
          .what = "word list for a rack of six (100 racks)",
          .ours = "FindWords",
          .peer = "an -w -m 3 (one run per rack)",
          .goalRatio = 0.01,
          .goal = "100x faster, identical word sets"};

  const std::vector<std::string> words = PlayableWords(in.sourceDir / "data/dictionary.dat");
  const std::vector<std::string> racks = Racks(words);
  if (racks.empty()) {
    row.note = "no six-letter words in data/dictionary.dat";
    report.Add(row);
    return;
  }
  const std::filesystem::path file = in.scratch / "words-3to6.txt";
  {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& w : words) out << w << '\n';
  }

  Settings settings;
  settings.Dictionary = file.string();
  DictionaryStore store(&settings);
  if (!store.LoadDictionary()) {
    row.note = "our store could not load " + file.string();
    report.Add(row);
    return;
  }
  const ListOrder order;  // alphabetical, as the program starts
  // Debian installs the games section's programs outside the usual PATH.
  const std::string an = std::filesystem::exists("/usr/games/an") ? "/usr/games/an" : "an";

  const int ourRuns = in.quick ? 5 : 51;
  const int peerRuns = in.quick ? 1 : 3;
  std::vector<double> ourTimes, peerTimes;
  int agree = 0;
  int peerFailed = 0;
  bool reportedDifference = false;
  for (const std::string& rack : racks) {
    std::optional<std::vector<std::string>> ours;
    ourTimes.push_back(MedianMs(ourRuns, [&] { ours = FindWords(store, rack, order, 0); }));

    std::optional<std::string> theirs;
    peerTimes.push_back(MedianMs(peerRuns, [&] {
      theirs = test::ProgramOutput({an, "-w", "-m", "3", "-d", file.string(), rack});
    }));
    if (!theirs) {
      ++peerFailed;
      continue;
    }
    const std::set<std::string> ourSet(ours->begin(), ours->end());
    if (ourSet == Lines(*theirs)) {
      ++agree;
    } else if (!reportedDifference) {
      reportedDifference = true;
      std::fprintf(stderr, "words: the sets differ first for rack %s\n", rack.c_str());
    }
  }
  const int n = static_cast<int>(racks.size());
  row.ourMs = Median(ourTimes);
  row.ourResult = std::to_string(n) + " racks";
  if (peerFailed == n) {
    row.note = "`an` could not be run (is it installed?)";
    report.Add(row);
    return;
  }
  row.peerMs = Median(peerTimes);
  row.peerResult = "same set for " + std::to_string(agree) + "/" + std::to_string(n) + " racks";
  row.qualityOk = agree == n;
  if (peerFailed > 0) row.note = std::to_string(peerFailed) + " runs of an failed";
  report.Add(row);
}

}  // namespace vz::peers
