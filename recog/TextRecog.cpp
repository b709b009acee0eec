#include "recog/TextRecog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "image/Capture.h"
#include "image/DebugLog.h"
#include "image/ImageSearch.h"
#include "image/ImageSignature.h"
#include "image/LearningPaths.h"
#include "image/SaveBitmapFile.h"

namespace vz {

namespace {

// Learning accepts only glyphs identical to a record.
constexpr int kPerfectScore = 100;

// Learning output is counted over the whole run, whichever reader saw the
// glyph, so the file numbers never repeat.
struct LearnState {
  std::vector<uint32_t> signatures;
  int count = 0;
};

LearnState& SharedLearnState() {
  static LearnState state;
  return state;
}

// Whether column x holds a pixel exactly equal to `colour`.
bool ColumnHolds(const Bitmap& picture, int x, Colour colour) {
  const uint8_t key[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* p = picture.Row(y) + static_cast<size_t>(x) * Bitmap::kBytesPerPixel;
    if (std::memcmp(p, key, 3) == 0) return true;
  }
  return false;
}

}  // namespace

TextRecog::TextRecog(const GlyphTable& table) : table_(&table) {}

TextRecog::~TextRecog() = default;

void TextRecog::Setup(WindowId window, int32_t fontId) {
  window_ = window;
  fontId_ = fontId;
}

void TextRecog::SetLearningOutput(std::filesystem::path folder, DebugLogFile* log) {
  unknownFolder_ = std::move(folder);
  log_ = log;
}

std::string TextRecog::ReadText(const Rect& rect, Colour ink, Colour background, bool learn, int tolerance, int step,
                                bool cropRows, bool swapColours) {
  // Reading at a tolerance affords a few levels off at a rebuilt page's
  // pixel; learning, which keeps only perfect matches, reads the exact ones.
  const Bitmap* held = learn ? nullptr : ReadingRegion(window_, rect);
  Bitmap picture;
  if (!held) CaptureRegion(window_, rect, picture);
  return ReadPicture(held ? *held : picture, ink, background, learn, tolerance, step, cropRows, swapColours);
}

std::string TextRecog::ReadPicture(const Bitmap& picture, Colour ink, Colour background, bool learn, int tolerance,
                                   int step, bool cropRows, bool swapColours) {
  newUnknown_.clear();
  std::string text;
  if (picture.IsEmpty()) return text;

  Bitmap twoColour;
  IsolateColour(picture, ink, background, twoColour, tolerance);
  const Colour columnColour = swapColours ? background : ink;
  const Colour codeColour = swapColours ? ink : background;
  const int height = twoColour.Height();

  int start = 0;
  for (;;) {
    const std::optional<int> s = FindGlyphStart(twoColour, start, columnColour);
    if (!s) break;
    const std::optional<int> e = FindGlyphEnd(twoColour, *s + 1, columnColour);
    if (!e) break;

    int top = 0;
    int bottom = height - 1;
    bool hasRows = true;
    if (cropRows) {
      // Right and bottom exclusive: the picture's last row is not looked at.
      const Rect area{*s, 0, *e, height - 1};
      Point first{-1, -1};
      Point last{-1, -1};
      hasRows = FindColour(twoColour, columnColour, first, area, kSearchDown, false) &&
                FindColour(twoColour, columnColour, last, area, kSearchUp, false);
      top = first.y;
      bottom = last.y;
    }

    // A glyph whose ink lies only on the uncropped last row has no rows to
    // compare: it cannot be read, and there is nothing worth dumping.
    char c = '.';
    if (hasRows) {
      Bitmap glyph;
      CutFromBitmap(twoColour, Rect{*s, top, *e, bottom}, glyph);
      const Match match = BestMatch(GlyphShape::FromPicture(glyph, codeColour), learn);
      c = match.character;
      // The table may hold a record for "." itself: a perfect match with it
      // is a known glyph, however it reads.
      if (learn && match.score < kPerfectScore) {
        if (std::optional<UnknownGlyph> dumped = DumpUnknownGlyph(glyph, codeColour)) {
          newUnknown_.push_back(std::move(*dumped));
        }
      }
    }
    text += c;

    // A step below zero would send the search back over the same glyph for
    // ever; the next search always starts inside the glyph just read at least.
    const int64_t next = static_cast<int64_t>(*e) + step - 1;
    start = static_cast<int>(std::clamp<int64_t>(next, *s + 1, twoColour.Width()));
  }
  return text;
}

int32_t TextRecog::ParseNumber(std::string_view text) {
  uint32_t value = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  if (!text.empty() && text.front() == '-') value = 0u - value;
  return static_cast<int32_t>(value);
}

std::optional<int> TextRecog::FindGlyphStart(const Bitmap& picture, int from, Colour columnColour) {
  bool metEmpty = false;
  for (int x = std::max(from, 0); x < picture.Width(); ++x) {
    const bool holds = ColumnHolds(picture, x, columnColour);
    if (!holds) {
      metEmpty = true;
    } else if (metEmpty) {
      return x - 1;
    }
  }
  return std::nullopt;
}

std::optional<int> TextRecog::FindGlyphEnd(const Bitmap& picture, int from, Colour columnColour) {
  for (int x = std::max(from, 0); x < picture.Width(); ++x) {
    if (!ColumnHolds(picture, x, columnColour)) return x;
  }
  return std::nullopt;
}

char TextRecog::ClassifyGlyph(const Bitmap& glyph, Colour codeColour, bool learn) const {
  return ClassifyGlyph(GlyphShape::FromPicture(glyph, codeColour), learn);
}

char TextRecog::ClassifyGlyph(const GlyphShape& glyph, bool learn) const { return BestMatch(glyph, learn).character; }

TextRecog::Match TextRecog::BestMatch(const GlyphShape& glyph, bool learn) const {
  const GlyphTable::Section* section = table_->FindSection(fontId_);
  if (section == nullptr) return {};
  const int threshold = learn ? kPerfectScore : section->threshold;
  int best = 0;
  char result = '.';
  for (const GlyphTable::Record& record : section->records) {
    // Skip the merge walk when even a perfect overlap could not win.
    const int64_t inkA = record.shape.InkTotal();
    const int64_t inkB = glyph.InkTotal();
    const int bound = GlyphShape::ScoreOf(std::min(inkA, inkB), inkA, inkB);
    if (bound < threshold || bound <= best) continue;
    const int score = GlyphShape::Score(record.shape, glyph);
    if (score >= threshold && score > best) {
      best = score;
      result = record.character;
    }
  }
  return {result, best};
}

std::optional<UnknownGlyph> TextRecog::DumpUnknownGlyph(const Bitmap& glyph, Colour codeColour) {
  uint32_t signature = 0;
  if (!ImageSignature(glyph, signature)) return std::nullopt;
  LearnState& state = SharedLearnState();
  if (std::find(state.signatures.begin(), state.signatures.end(), signature) != state.signatures.end()) {
    return std::nullopt;
  }
  state.signatures.push_back(signature);
  UnknownGlyph dumped;
  dumped.signature = signature;
  dumped.number = ++state.count;
  dumped.runText = GlyphShape::FromPicture(glyph, codeColour).RunText();

  const std::filesystem::path folder = unknownFolder_ ? *unknownFolder_ : UnknownGlyphFolder();
  if (!folder.empty()) {
    dumped.file = folder / ("new_lett_" + std::to_string(dumped.number) + ".bmp");
    dumped.saved = SaveBitmapFile(glyph, dumped.file.string());
  }

  const int size = std::snprintf(nullptr, 0, "case 0x%x: return 'new lett %d' ; %s", signature, dumped.number,
                                 dumped.runText.c_str());
  std::string line(static_cast<size_t>(std::max(size, 0)), '\0');
  std::snprintf(line.data(), line.size() + 1, "case 0x%x: return 'new lett %d' ; %s", signature, dumped.number,
                dumped.runText.c_str());
  if (log_ != nullptr) {
    log_->Append(line);
  } else {
    DebugLog("%s", line.c_str());
  }
  return dumped;
}

}  // namespace vz
