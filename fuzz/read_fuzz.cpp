#include "facts/GameColours.h"
// What `zindy read` does with a picture, over arbitrary input: locate the
// game, read the screen state and, on the results screen, the score and
// tokens. Nothing may crash, hang or read outside a picture, and every
// reading must be well formed: 21 characters, tiles a-z or ".", flags "X"
// or ".", the blank state when nothing is located, no negative counts.
//
// Input: a selector byte, an options byte, then
//  - selector 'P': a BMP or PNG file (window pictures up to 1200 x 1000;
//    larger ones are skipped before decoding, so the fuzzer stays fast);
//  - any other selector: raw pixels without decoding, as patches painted
//    on one of the kept window pictures of tests/data/screens (or on a
//    plain window), so that mutations reach the locator and the letter
//    and digit readers rather than the decoders. Each patch is x and y
//    (two bytes each), width and height (one byte each), then one byte per
//    pixel.
// Options bit 0 shows the picture as a Chromium window with a page child
// (the page size from the other bits) instead of an unknown window.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "facts/GameColours.h"
#include "fuzz/Check.h"
#include "fuzz/FuzzBytes.h"
#include "image/Capture.h"
#include "image/PictureFile.h"
#include "platform/Bitmap.h"
#include "platform/Colour.h"
#include "screen/PictureReading.h"

#ifndef VZ_SOURCE_DIR
#error "VZ_SOURCE_DIR must name the source tree"
#endif

namespace {

constexpr int kMaxWidth = 1200;
constexpr int kMaxHeight = 1000;
constexpr int kMaxPatches = 16;
constexpr int kMaxPatchSide = 48;

// The raw path paints on parts of the kept window pictures, cut as small as
// a game window may be with the game's anchor inside, so that a reading
// costs little; some of the board's tiles lie beyond the cut.
struct Base {
  const char* file;
  vz::Rect cut;
};
// clang-format off
constexpr Base kBases[] = {
    {"board.png", {301, 75, 762, 486}},    {"board.png", {511, 205, 972, 616}},
    {"results.png", {301, 10, 762, 570}},  {"popup.png", {401, 10, 862, 421}},
    {"start.png", {351, 10, 812, 421}},    {"site-continue.png", {0, 0, 1003, 746}},
};
// clang-format on

// Colours of the game's ink and paper first, so patches easily form glyphs.
// clang-format off
constexpr vz::Colour kPalette[] = {
    vz::MakeColour(255, 255, 255), vz::kTileInk, vz::MakeColour(0, 0, 0),
    vz::MakeColour(250, 250, 250), vz::MakeColour(80, 50, 20), vz::MakeColour(10, 10, 10),
    vz::MakeColour(255, 215, 0),   vz::MakeColour(128, 128, 128),
};
// clang-format on

std::vector<vz::Bitmap>& Bases() {
  static std::vector<vz::Bitmap> bases;
  return bases;
}

uint32_t BigEndian32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}
int32_t LittleEndian32(std::span<const uint8_t> b, size_t at) {
  return static_cast<int32_t>(uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
                              uint32_t{b[at + 3]} << 24);
}

// The dimensions a file's header claims, if they are within the bounds.
bool SmallEnough(std::span<const uint8_t> file) {
  if (file.size() >= 24 && file[0] == 0x89 && file[1] == 'P') {
    return BigEndian32(file, 16) <= kMaxWidth && BigEndian32(file, 20) <= kMaxHeight;
  }
  if (file.size() >= 26 && file[0] == 'B' && file[1] == 'M') {
    const int64_t w = LittleEndian32(file, 18), h = LittleEndian32(file, 22);
    return w <= kMaxWidth && h <= kMaxHeight && h >= -kMaxHeight;
  }
  return true;  // the decoder refuses it at once
}

vz::Colour PixelColour(uint8_t b) {
  if (b < std::size(kPalette)) return kPalette[b];
  return vz::MakeColour(b, static_cast<uint8_t>(b * 5), static_cast<uint8_t>(b * 11));
}

vz::Bitmap Painted(uint8_t selector, FuzzBytes& in) {
  const std::vector<vz::Bitmap>& bases = Bases();
  const size_t which = selector % (bases.size() + 1);
  vz::Bitmap picture;
  if (which < bases.size()) {
    picture = bases[which].Clone();
  } else {
    picture = vz::Bitmap(vz::kMinWindowPictureWidth, vz::kMinWindowPictureHeight);
    picture.Fill(PixelColour(selector >> 4));
  }
  for (int k = 0; k < kMaxPatches && !in.Empty(); ++k) {
    const int x0 = in.Next16() % picture.Width(), y0 = in.Next16() % picture.Height();
    const int w = 1 + in.Next() % kMaxPatchSide, h = 1 + in.Next() % kMaxPatchSide;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const vz::Colour c = PixelColour(in.Next());
        if (x < picture.Width() && y < picture.Height()) picture.SetPixel(x, y, c);
      }
    }
  }
  return picture;
}

void CheckReading(const vz::PictureReading& r) {
  Check(r.state.size() == static_cast<size_t>(vz::kScreenStateLength), "state of the wrong length");
  for (size_t i = 0; i < r.state.size(); ++i) {
    const char c = r.state[i];
    if (i < static_cast<size_t>(vz::kTileCount)) {
      Check(c == '.' || (c >= 'a' && c <= 'z'), "tile neither a letter nor '.'");
    } else {
      Check(c == '.' || c == 'X', "flag neither 'X' nor '.'");
    }
  }
  if (!r.located) Check(r.state == vz::BlankScreenState(), "a reading without a game");
  Check(r.goldMarkers >= 0, "negative gold count");
  Check(r.score.has_value() == (r.state[vz::kPlayAgainPosition] == 'X'), "score read off the results screen");
  Check(!r.score || (*r.score >= 0 && *r.tokens >= 0), "negative score or tokens");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const Base& base : kBases) {
    const vz::PictureResult p = vz::ReadPictureFile(std::string(VZ_SOURCE_DIR) + "/tests/data/screens/" + base.file);
    vz::Bitmap cut;
    if (!p.Ok() || !vz::CutFromBitmap(p.Value(), base.cut, cut)) {
      std::fprintf(stderr, "read_fuzz: cannot read %s: %s\n", base.file, p.Message().c_str());
      std::abort();
    }
    Bases().push_back(std::move(cut));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const uint8_t selector = in.Next();
  const uint8_t options = in.Next();

  vz::Bitmap picture;
  if (selector == 'P') {
    const std::span<const uint8_t> file = in.Rest();
    if (!SmallEnough(file)) return -1;
    vz::PictureResult decoded = vz::DecodePicture(file);
    if (!decoded.Ok()) return 0;
    picture = std::move(decoded.Value());
    if (picture.Width() > kMaxWidth || picture.Height() > kMaxHeight) return -1;
  } else {
    picture = Painted(selector, in);
  }

  vz::PictureReadOptions read;
  read.title = "Tulo - Chromium";
  if (options & 1) {
    read.windowClass = "chromium";
    // The fitted size, or a page a little off it either way.
    read.pageSize = vz::Size{848 + (options >> 1) % 5 - 2, 600 + (options >> 4) % 5 - 2};
  }
  CheckReading(vz::ReadGamePicture(std::move(picture), vz::GlyphTable::BuiltIn(), read));
  return 0;
}
