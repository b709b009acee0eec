// Our sub-picture searches against OpenCV's template matching, on the
// locator's anchor pictures in whole game-window captures: a cold sweep
// area (a quarter of the window) and the 50x50 square a located pass uses.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench/peers/Captures.h"
#include "bench/peers/Comparisons.h"
#include "facts/Anchors.h"
#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/ResourceBitmap.h"
#include "image/Toolkit.h"

namespace vz::peers {
namespace {

// An anchor as the locator searches it: tolerance and, for the fuzzy ones,
// the share of pixels that may differ.
struct AnchorSpec {
  int image;
  int tolerance;
  int fuzzyPercent;  // 0: exact search
};

// One search problem with its known answer. It owns both bitmaps, so a case stays valid after the
// capture and the loaded needle are gone.
struct Case {
  std::string label;
  Bitmap haystack;  // the area, already cut from the capture
  Bitmap needle;
  AnchorSpec spec;
  Point centre;  // where the needle's centre truly lies in the haystack
};

// An independent check that the needle matches at top-left (x, y): the
// number of pixels off by more than the tolerance in any channel stays
// within the allowance of the anchor's search.
bool MatchesAt(const Bitmap& hay, const Bitmap& needle, int x, int y, const AnchorSpec& spec) {
  if (x < 0 || y < 0 || x + needle.Width() > hay.Width() || y + needle.Height() > hay.Height()) return false;
  // The fraction is cut off: 10 % of a 28x20 needle lets 56 of its 560 pixels differ, while an
  // exact anchor's 0 % gives an allowance of 0.
  const int allowance = static_cast<int>(static_cast<float>(spec.fuzzyPercent) / 100.0f *
                                         static_cast<float>(needle.Width() * needle.Height()));
  int off = 0;
  for (int r = 0; r < needle.Height(); ++r) {
    for (int c = 0; c < needle.Width(); ++c) {
      const Colour a = needle.GetPixel(c, r);
      const Colour b = hay.GetPixel(x + c, y + r);
      if (std::abs(RedOf(a) - RedOf(b)) > spec.tolerance || std::abs(GreenOf(a) - GreenOf(b)) > spec.tolerance ||
          std::abs(BlueOf(a) - BlueOf(b)) > spec.tolerance) {
        // Counting first and comparing afterwards lets exactly `allowance` pixels differ. With an
        // allowance of 0 the first wrong pixel ends the check, which keeps the full scan in
        // TrueTopLeft affordable.
        if (++off > allowance) return false;
      }
    }
  }
  return true;
}

// Tries positions row by row and returns the first that passes MatchesAt, so of several matches
// the topmost wins, then the leftmost. A needle larger than the haystack in either direction
// leaves the loops without a position to try and gives nullopt.
std::optional<Point> TrueTopLeft(const Bitmap& hay, const Bitmap& needle, const AnchorSpec& spec) {
  for (int y = 0; y + needle.Height() <= hay.Height(); ++y) {
    for (int x = 0; x + needle.Width() <= hay.Width(); ++x) {
      if (MatchesAt(hay, needle, x, y, spec)) return Point{x, y};
    }
  }
  return std::nullopt;
}

// Rect edges are inclusive here, so an area reaching to w must end at column w - 1. Only right and
// bottom are clamped.
Rect Inside(const Rect& r, int w, int h) {
  return Rect{r.left, r.top, std::min(r.right, w - 1), std::min(r.bottom, h - 1)};
}

// The two areas of one anchor found at `at` in a capture: the sweep quarter
// that holds it whole, and the square around its centre.
void AddCases(const std::string& name, const Bitmap& capture, const Bitmap& needle, const AnchorSpec& spec, Point at,
              std::vector<Case>& sweep, std::vector<Case>& square) {
  const int w = capture.Width();
  const int h = capture.Height();
  const Rect needleRect{at.x, at.y, at.x + needle.Width() - 1, at.y + needle.Height() - 1};
  // Neighbouring quarters share the middle column and row: at width 848 the left ones cover 0 to
  // 424 and the right ones 424 to 847. An anchor straddling the middle fits in no quarter and
  // yields no sweep case.
  const Rect quarters[] = {{0, 0, w / 2, h / 2}, {w / 2, 0, w, h / 2}, {0, h / 2, w / 2, h}, {w / 2, h / 2, w, h}};
  const Point centre{at.x + needle.Width() / 2, at.y + needle.Height() / 2};
  const Rect squareRect{centre.x - 25, centre.y - 25, centre.x + 25, centre.y + 25};
  // Adds a case only if the area holds the whole needle; otherwise the stored centre would point
  // at a picture that is partly cut off.
  auto add = [&](const Rect& area, std::vector<Case>& into, const char* kind) {
    const Rect a = Inside(area, w, h);
    if (needleRect.left < a.left || needleRect.top < a.top || needleRect.right > a.right ||
        needleRect.bottom > a.bottom) {
      return;
    }
    // The centre moves into the area's own coordinates: a 20x16 needle at (300, 200) has its
    // centre at (310, 208), its square starts at (285, 183), and the stored centre is (25, 25).
    Case c{name + " #" + std::to_string(spec.image) + " " + kind, Bitmap(), needle.Clone(), spec,
           Point{centre.x - a.left, centre.y - a.top}};
    CutFromBitmap(capture, a, c.haystack);
    into.push_back(std::move(c));
  };
  for (const Rect& q : quarters) {
    // A grown list is the sign that `add` accepted the quarter. Stopping there keeps an anchor to
    // one sweep case at most.
    const size_t before = sweep.size();
    add(q, sweep, "sweep");
    if (sweep.size() != before) break;
  }
  add(squareRect, square, "square");
}

// A textured stand-in for a page when no capture is at hand: smooth colour
// waves with noise, and needles cut from it (with a few pixels spoiled for
// the fuzzy ones, as a slightly different shade would be).
void SyntheticCases(std::vector<Case>& sweep, std::vector<Case>& square) {
  // The fixed seed gives the same page, and so the same needles, on every run.
  Bitmap page(848, 600);
  std::mt19937 random(424);
  for (int y = 0; y < page.Height(); ++y) {
    for (int x = 0; x < page.Width(); ++x) {
      const int n = static_cast<int>(random() % 24);
      page.SetPixel(x, y,
                    MakeColour(static_cast<uint8_t>((x * 3 + n) & 255), static_cast<uint8_t>((y * 2 + x / 7 + n) & 255),
                               static_cast<uint8_t>((x + y + n) & 255)));
    }
  }
  const struct {
    int image;
    Rect at;
    int fuzzy;
  } cuts[] = {{1, {300, 200, 319, 215}, 0}, {2, {100, 60, 139, 71}, 0}, {3, {250, 150, 277, 169}, 10}};
  for (const auto& cut : cuts) {
    Bitmap needle;
    CutFromBitmap(page, cut.at, needle);
    if (cut.fuzzy) {
      // Spoils (0, 0), (3, 1), (6, 2), (9, 3) and (12, 4) in the needle alone, after the cut. Five
      // pixels are well inside the allowance of 56 for this 28x20 needle, so it must still match.
      for (int i = 0; i < 5; ++i) needle.SetPixel(i * 3, i, MakeColour(255, 0, 255));
    }
    const AnchorSpec spec{cut.image, 25, cut.fuzzy};
    AddCases("synthetic", page, needle, spec, Point{cut.at.left, cut.at.top}, sweep, square);
  }
}

cv::Mat ColourMat(const Bitmap& b) {
  // This header only borrows the bitmap's pixels, hence the const_cast and the explicit stride.
  // cvtColor reads them and writes to `bgr`, which has its own memory and may outlive the bitmap.
  cv::Mat bgrx(b.Height(), b.Width(), CV_8UC4, const_cast<uint8_t*>(b.Data()), static_cast<size_t>(b.Stride()));
  cv::Mat bgr;
  cv::cvtColor(bgrx, bgr, cv::COLOR_BGRA2BGR);
  return bgr;
}

cv::Mat GreyMat(const Bitmap& b) {
  cv::Mat grey;
  cv::cvtColor(ColourMat(b), grey, cv::COLOR_BGR2GRAY);
  return grey;
}

struct PeerMethod {
  const char* name;
  int method;
  bool grey;
};
constexpr PeerMethod kPeers[] = {{"matchTemplate SQDIFF colour", cv::TM_SQDIFF, false},
                                 {"matchTemplate CCOEFF_NORMED colour", cv::TM_CCOEFF_NORMED, false},
                                 {"matchTemplate SQDIFF grey", cv::TM_SQDIFF, true},
                                 {"matchTemplate CCOEFF_NORMED grey", cv::TM_CCOEFF_NORMED, true}};

void Compare(const std::vector<Case>& cases, const std::string& areaLabel, bool fuzzy, const Inputs& in,
             Report& report) {
  // Pointers into `cases`, which must not change while they are in use.
  std::vector<const Case*> picked;
  for (const Case& c : cases) {
    if ((c.spec.fuzzyPercent > 0) == fuzzy) picked.push_back(&c);
  }
  if (picked.empty()) return;
  const int ourRuns = in.quick ? 5 : 101;
  const int peerRuns = in.quick ? 3 : 15;

  std::vector<double> ourTimes;
  int ourRight = 0;
  for (const Case* c : picked) {
    // Set anew for each case, because anchors differ in tolerance.
    ScopedMatchTolerance tolerance(c->spec.tolerance);
    Point found{-1, -1};
    bool ok = false;
    ourTimes.push_back(MedianMs(ourRuns, [&] {
      ok = fuzzy ? FindImageFuzzy(c->haystack, c->needle, found, c->spec.fuzzyPercent)
                 : FindImage(c->haystack, c->needle, found);
    }));
    // Our search must return the exact known centre; a match elsewhere counts as wrong.
    if (ok && found == c->centre) ++ourRight;
  }
  const std::string n = std::to_string(picked.size());
  for (const PeerMethod& peer : kPeers) {
    Row row;
    row.area = "search";
    row.what = std::string(fuzzy ? "fuzzy" : "exact") + " anchors, " + areaLabel;
    row.ours = fuzzy ? "FindImageFuzzy" : "FindImage";
    row.peer = peer.name;
    // Our side is timed once, before this loop, so all four peer rows show the same median of the
    // per-case medians.
    row.ourMs = Median(ourTimes);
    row.ourResult = std::to_string(ourRight) + "/" + n + " right place";
    row.qualityOk = ourRight == static_cast<int>(picked.size());
    // Only one row per sweep label carries the speed goal: exact search against colour SQDIFF. It
    // is recognised by the word "sweep" in the label, so rewording that text in CompareSearch
    // would silently drop the goal.
    if (!fuzzy && peer.method == cv::TM_SQDIFF && !peer.grey && areaLabel.find("sweep") != std::string::npos) {
      row.goalRatio = 1.0 / 30;
      row.goal = "30x faster";
    }
    std::vector<double> peerTimes;
    int peerRight = 0;
    for (const Case* c : picked) {
      const cv::Mat hay = peer.grey ? GreyMat(c->haystack) : ColourMat(c->haystack);
      const cv::Mat needle = peer.grey ? GreyMat(c->needle) : ColourMat(c->needle);
      cv::Point best;
      peerTimes.push_back(MedianMs(peerRuns, [&] {
        cv::Mat result;
        cv::matchTemplate(hay, needle, result, peer.method);
        cv::Point minLoc, maxLoc;
        cv::minMaxLoc(result, nullptr, nullptr, &minLoc, &maxLoc);
        // SQDIFF measures difference, so its best place is the minimum; CCOEFF_NORMED measures
        // likeness, so its best is the maximum.
        best = peer.method == cv::TM_SQDIFF ? minLoc : maxLoc;
      }));
      // matchTemplate reports top-left corners, not centres. The peer is credited for any place
      // that passes the pixel check, even if it isn't the case's own.
      if (MatchesAt(c->haystack, c->needle, best.x, best.y, c->spec)) ++peerRight;
    }
    row.peerMs = Median(peerTimes);
    row.peerResult = std::to_string(peerRight) + "/" + n + " right place";
    report.Add(row);
  }
}

}  // namespace

void CompareSearch(const Inputs& in, Report& report) {
  // Keeps OpenCV from spreading the work over several cores. The setting is process-wide and stays
  // in force after this function.
  cv::setNumThreads(1);
  std::vector<Case> sweep, square;
  const std::vector<Capture> captures =
      LoadCaptures({in.sourceDir / "tests/data/screens", in.sourceDir / "bench/data/screens"});
  for (const Capture& cap : captures) {
    for (const Anchor& anchor : kAnchors) {
      const AnchorSpec spec{anchor.image, anchor.tolerance, anchor.fuzzyPercent};
      const Bitmap needle = LoadResourceBitmap(spec.image);
      if (needle.IsEmpty()) continue;
      // The true place comes from the plain pixel check, not from the search being measured, so
      // that search does not judge itself.
      if (const auto at = TrueTopLeft(cap.picture, needle, spec)) {
        AddCases(cap.name, cap.picture, needle, spec, *at, sweep, square);
      }
    }
  }
  std::string source = "game captures";
  // Also reached when captures exist but no anchor in them produced a case.
  if (sweep.empty() && square.empty()) {
    SyntheticCases(sweep, square);
    source = "synthetic page";
  }
  std::string sweepSize = "sweep quarter";
  // The size shown is that of the first case; captures of other sizes can stand behind the same
  // label.
  if (!sweep.empty()) {
    sweepSize += " " + std::to_string(sweep.front().haystack.Width()) + "x" +
                 std::to_string(sweep.front().haystack.Height());
  }
  for (bool fuzzy : {false, true}) {
    Compare(sweep, sweepSize + " (" + source + ")", fuzzy, in, report);
    Compare(square, "51x51 square (" + source + ")", fuzzy, in, report);
  }
}

}  // namespace vz::peers
