/*
 * Writes the collected rows out in two forms: a tab-separated file with every field, and an
 * aligned table for reading. Both ask the row itself for its pending state, ratio and verdict, so
 * the two outputs agree.
 */
#include <cstdio>
#include <memory>

#include "bench/peers/Measure.h"

namespace vz::peers {
namespace {

std::string Clean(std::string s) {
  for (char& c : s) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

std::string Number(double v) {
  // Negative stands for "no figure" and becomes an empty cell; callers pass -1 to blank a column.
  if (v < 0) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

}  // namespace

bool Report::WriteTsv(const std::string& path) const {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "w"), &std::fclose);
  if (!f) return false;
  std::fprintf(f.get(),
               "area\twhat\tours\tpeer\tour_ms\tpeer_ms\tratio\tour_result\tpeer_result\tgoal_ratio\tgoal\t"
               "verdict\tnote\n");
  for (const Row& r : rows_) {
    // A pending row can still show our time: ourMs 2 with peerMs -1 writes "2", then empty peer
    // and ratio cells.
    std::fprintf(f.get(), "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", Clean(r.area).c_str(),
                 Clean(r.what).c_str(), Clean(r.ours).c_str(), Clean(r.peer).c_str(), Number(r.ourMs).c_str(),
                 Number(r.Pending() ? -1 : r.peerMs).c_str(), r.Pending() ? "" : Number(r.Ratio()).c_str(),
                 Clean(r.ourResult).c_str(), Clean(r.peerResult).c_str(),
                 Number(r.goalRatio > 0 ? r.goalRatio : -1).c_str(), Clean(r.goal).c_str(), r.Verdict().c_str(),
                 Clean(r.note).c_str());
  }
  return std::ferror(f.get()) == 0;
}

void Report::Print(std::FILE* out) const {
  std::fprintf(out, "%-8s %-44s %12s %12s %10s  %s\n", "area", "case", "ours ms", "peer ms", "ours/peer", "verdict");
  for (const Row& r : rows_) {
    if (r.Pending()) {
      // The note takes the verdict's place here; rows with figures print their results instead and
      // leave the note to the file.
      std::fprintf(out, "%-8s %-44s %12s %12s %10s  pending: %s\n", r.area.c_str(), r.what.c_str(), "-", "-", "-",
                   r.note.c_str());
      continue;
    }
    std::fprintf(out, "%-8s %-44s %12.4f %12.4f %10.4f  %s (%s | %s)\n", r.area.c_str(), r.what.c_str(), r.ourMs,
                 r.peerMs, r.Ratio(), r.Verdict().c_str(), r.ourResult.c_str(), r.peerResult.c_str());
  }
}

}  // namespace vz::peers
