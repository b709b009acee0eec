// Our letter reader against Tesseract on captured letter tiles: every tile
// letter of the practice game in every tile position.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include <tesseract/baseapi.h>

#include "bench/peers/Captures.h"
#include "bench/peers/Comparisons.h"
#include "recog/GlyphTable.h"
#include "recog/TextRecog.h"
#include "screen/TileLetters.h"

namespace vz::peers {
namespace {

// What the screen reader passes for a tile.

// A tile file is named "<letter>-<position>.png": the reading rectangle of
// that tile position showing that letter.
char ExpectedLetter(const std::string& name) {
  return name.size() > 2 && name[1] == '-' && std::islower(static_cast<unsigned char>(name[0])) ? name[0] : 0;
}

// Tightly packed RGB, as Tesseract takes it.
std::vector<uint8_t> Rgb(const Bitmap& b) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(b.Width()) * b.Height() * 3);
  for (int y = 0; y < b.Height(); ++y) {
    const uint8_t* p = b.Row(y);
    for (int x = 0; x < b.Width(); ++x, p += 4) {
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
  }
  return out;
}

char FirstLetter(const std::string& text) {
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return c;
  }
  return '.';
}

}  // namespace

void CompareLetters(const Inputs& in, Report& report) {
  Row row{.area = "letters",
          .what = "one letter tile",
          .ours = "TextRecog",
          .peer = "Tesseract (single char, a-z, 1 thread)",
          .goalRatio = 0.01,
          .goal = "100% correct, 100x faster"};

  std::vector<Capture> tiles;
  for (Capture& c : LoadCaptures({in.sourceDir / "bench/data/tiles"})) {
    if (ExpectedLetter(c.name)) tiles.push_back(std::move(c));
  }
  if (tiles.empty()) {
    row.note = "no tile captures in bench/data/tiles";
    report.Add(row);
    return;
  }
  if (GlyphTable::BuiltIn().FindSection(kLetterFont) == nullptr ||
      GlyphTable::BuiltIn().FindSection(kLetterFont)->records.empty()) {
    row.note = "the built-in glyph table has no letter records yet";
    report.Add(row);
    return;
  }
  const std::string n = std::to_string(tiles.size());
  const int ourRuns = in.quick ? 5 : 101;
  const int peerRuns = in.quick ? 1 : 5;

  TextRecog recog;
  recog.Setup(kNoWindow, kLetterFont);
  std::vector<double> ourTimes;
  int ourRight = 0;
  for (const Capture& tile : tiles) {
    std::string text;
    ourTimes.push_back(MedianMs(ourRuns, [&] { text = ReadTileText(recog, tile.picture); }));
    if (FirstLetter(text) == ExpectedLetter(tile.name)) ++ourRight;
  }
  row.ourMs = Median(ourTimes);
  row.ourResult = std::to_string(ourRight) + "/" + n + " correct";
  row.qualityOk = ourRight == static_cast<int>(tiles.size());

  // The lower-case list is what the tiles' letters are called; the game
  // draws them as capitals, so Tesseract also gets a second chance with
  // both cases allowed (its answer lower-cased).
  const struct {
    const char* whitelist;
    const char* label;
  } setups[] = {{"abcdefghijklmnopqrstuvwxyz", "Tesseract (single char, a-z, 1 thread)"},
                {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", "Tesseract (single char, A-Z a-z, 1 thread)"}};
  for (const auto& setup : setups) {
    Row peerRow = row;
    peerRow.peer = setup.label;
    tesseract::TessBaseAPI api;
    if (api.Init(nullptr, "eng") != 0) {
      peerRow.note = "Tesseract's English model could not be loaded";
      peerRow.peerMs = -1;
      report.Add(peerRow);
      continue;
    }
    api.SetPageSegMode(tesseract::PSM_SINGLE_CHAR);
    api.SetVariable("tessedit_char_whitelist", setup.whitelist);
    std::vector<double> peerTimes;
    int peerRight = 0;
    for (const Capture& tile : tiles) {
      const std::vector<uint8_t> rgb = Rgb(tile.picture);
      std::string text;
      peerTimes.push_back(MedianMs(peerRuns, [&] {
        api.SetImage(rgb.data(), tile.picture.Width(), tile.picture.Height(), 3, tile.picture.Width() * 3);
        api.SetSourceResolution(96);
        std::unique_ptr<char[]> out(api.GetUTF8Text());
        text = out ? out.get() : "";
      }));
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (FirstLetter(text) == ExpectedLetter(tile.name)) ++peerRight;
    }
    api.End();
    peerRow.peerMs = Median(peerTimes);
    peerRow.peerResult = std::to_string(peerRight) + "/" + n + " correct";
    report.Add(peerRow);
  }
}

}  // namespace vz::peers
