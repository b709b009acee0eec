#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace vz::peers {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Median wall time of `runs` calls of `work`, in milliseconds. Each call is
// timed on its own, so a slow outlier (a page fault, a context switch)
// moves the median no more than any other single call.
template <class Work>
double MedianMs(int runs, Work&& work) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  return Median(times);
}

// Median wall times of `runs` calls each of `ours` and `peer`, in
// milliseconds, called in turn: on a shared machine whose load changes
// during the run both meet the same load, so their ratio holds.
template <class Ours, class Peer>
std::pair<double, double> PairedMedianMs(int runs, Ours&& ours, Peer&& peer) {
  std::vector<double> ourTimes, peerTimes;
  ourTimes.reserve(static_cast<size_t>(runs));
  peerTimes.reserve(static_cast<size_t>(runs));
  auto time = [](auto& work, std::vector<double>& into) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto stop = std::chrono::steady_clock::now();
    into.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  };
  for (int i = 0; i < runs; ++i) {
    time(ours, ourTimes);
    time(peer, peerTimes);
  }
  return {Median(std::move(ourTimes)), Median(std::move(peerTimes))};
}

// One line of the comparison: our component beside its peer on the same
// inputs. A row without figures (ourMs < 0) is pending, `note` says why.
// Every field a comparison may leave out has an initialiser, so a row is
// written with designated initialisers naming only what it sets.
struct Row {
  std::string area;  // "letters", "search", "words", "capture", "screen"
  std::string what;  // the case, e.g. "anchor 157, 424x300 sweep area"
  std::string ours;  // our component
  std::string peer;  // what it is measured against
  double ourMs = -1;
  double peerMs = -1;
  std::string ourResult{};  // e.g. "26/26 correct", "found"
  std::string peerResult{};
  // The ratio ours / peer must stay at or below this for the goal to hold
  // (0.01 means "100x faster"); 0 when the row carries no goal.
  double goalRatio = 0;
  std::string goal;  // the goal in words
  std::string note{};
  bool qualityOk = true;  // our answers are the right ones

  // A row for a share of this row's work, measured against the same peer:
  // it carries no goal of its own.
  Row Share(std::string shareWhat, std::string shareOurs) const {
    Row share = *this;
    share.what = std::move(shareWhat);
    share.ours = std::move(shareOurs);
    share.goalRatio = 0;
    share.goal.clear();
    return share;
  }

  bool Pending() const { return ourMs < 0 || peerMs <= 0; }
  double Ratio() const { return Pending() ? 0 : ourMs / peerMs; }
  // "met", "missed" or "" (no goal, or pending).
  std::string Verdict() const {
    if (goalRatio <= 0 || Pending()) return "";
    return Ratio() <= goalRatio && qualityOk ? "met" : "missed";
  }
};

// The rows of one run. Not thread-safe.
class Report {
 public:
  void Add(Row row) { rows_.push_back(std::move(row)); }
  const std::vector<Row>& Rows() const { return rows_; }

  // Tab-separated, one row per line after a header line; tabs and newlines
  // inside fields become spaces. False when the file cannot be written.
  bool WriteTsv(const std::string& path) const;
  // A short table for the terminal.
  void Print(std::FILE* out) const;

 private:
  std::vector<Row> rows_;
};

}  // namespace vz::peers
