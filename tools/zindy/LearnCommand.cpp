#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "facts/GameColours.h"
#include "image/Capture.h"
#include "image/DebugLog.h"
#include "image/PageUnscale.h"
#include "image/PictureFile.h"
#include "platform/Colour.h"
#include "platform/Geometry.h"
#include "recog/GlyphTable.h"
#include "recog/TextRecog.h"
#include "screen/ScaleFinder.h"
#include "tools/zindy/Commands.h"
#include "tools/zindy/Options.h"
#include "tools/zindy/TableFile.h"

namespace vz::cli {

namespace {

// The game's own colours for each font: brown letters on white tiles, white
// digits on black.
struct FontDefaults {
  // The number of the font's section in the glyph table, which --font also takes.
  int32_t font;
  const char* what;
  Colour ink;
  Colour background;
  int tolerance;
};
constexpr FontDefaults kFontDefaults[] = {
    {kLetterFont, "letters, the default", kTileInk, kTilePaper, kTileInkTolerance},
    {kDigitFont, "digits", MakeColour(255, 255, 255), MakeColour(0, 0, 0), 25},
};

// A font without an entry gets the letters' defaults instead of an error. The reference points
// into the constant table, so it stays valid for the whole run.
const FontDefaults& DefaultsOf(int32_t font) {
  for (const FontDefaults& d : kFontDefaults) {
    if (d.font == font) return d;
  }
  return kFontDefaults[0];
}

// The same R,G,B form that ParseColour accepts, so a colour shown in the help can be typed back as
// an option's value.
std::string RgbText(Colour c) {
  return std::to_string(RedOf(c)) + "," + std::to_string(GreenOf(c)) + "," + std::to_string(BlueOf(c));
}

// For failures of files, folders and table contents, which exit with 1; bad option values go
// through UsageError and exit with 2.
int FileError(const std::string& message) { return Failure("learn", message); }

// Comma-separated integers, exactly `count` of them.
std::optional<std::vector<int>> ParseInts(const std::string& text, size_t count) {
  std::vector<int> values;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  // The loop also runs with p at the end, so that an empty text or a trailing comma reaches
  // from_chars with nothing to parse and is refused: "1,2," fails even for a count of 2.
  while (p <= end) {
    int v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    // Catches a number too large for an int as well as a missing one. from_chars skips no blanks
    // and takes no plus sign, so "1, 2" is refused too.
    if (ec != std::errc()) return std::nullopt;
    values.push_back(v);
    if (next == end) break;
    if (*next != ',') return std::nullopt;
    p = next + 1;
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

// The range is checked before the narrowing to uint8_t, which would otherwise turn 256 into 0
// without a word.
std::optional<Colour> ParseColour(const std::string& text) {
  const auto v = ParseInts(text, 3);
  if (!v) return std::nullopt;
  for (const int c : *v) {
    if (c < 0 || c > 255) return std::nullopt;
  }
  return MakeColour(static_cast<uint8_t>((*v)[0]), static_cast<uint8_t>((*v)[1]), static_cast<uint8_t>((*v)[2]));
}

// The page's own pixels under `rect` (the picture's pixels, inclusive), as
// the page drew them before the browser enlarged it.
Bitmap PageUnder(const Bitmap& picture, const PageGrid& grid, const Rect& rect) {
  const auto across = [&](int at) { return (at - grid.CornerX()) / grid.scale; };
  const auto down = [&](int at) { return (at - grid.CornerY()) / grid.ScaleY(); };
  const int left = static_cast<int>(std::floor(across(rect.left)));
  const int top = static_cast<int>(std::floor(down(rect.top)));
  const int right = static_cast<int>(std::ceil(across(rect.right + 1)));
  const int bottom = static_cast<int>(std::ceil(down(rect.bottom + 1)));
  // A margin, so that the rectangle's own edges are rebuilt from every
  // picture pixel that shows them.
  constexpr int kMargin = 4;
  const Rect area{std::max(left - kMargin, 0), std::max(top - kMargin, 0), right + kMargin, bottom + kMargin};
  const Bitmap rebuilt = UnscalePage(picture, grid, area);
  Bitmap region;
  CutFromBitmap(rebuilt, Rect{left - area.left, top - area.top, right - 1 - area.left, bottom - 1 - area.top}, region);
  return region;
}

}  // namespace

// The text is built once, on the first call, and kept in a static string, so the returned pointer
// stays valid for the command table that stores it.
const char* LearnHelp() {
  static const std::string help = [] {
    std::string text =
        "    Reads the text inside a rectangle of a BMP or PNG picture with the built-in\n"
        "    glyph table and prints, for each glyph that matches no record exactly, a\n"
        "    table line ready to add. --table reads with the table in FILE instead;\n"
        "    --no-learn reads at the table's threshold and prints no table lines.\n"
        "    --ink, --bg and --tol (per-channel colour tolerance) default by --font:\n";
    for (const FontDefaults& d : kFontDefaults) {
      text += "      " + std::to_string(d.font) + " (" + d.what + "): --ink " + RgbText(d.ink) + " --bg " +
              RgbText(d.background) + " --tol " + std::to_string(d.tolerance) + "\n";
    }
    text +=
        "    Each unknown glyph's picture is saved as new_lett_N.bmp in DIR with --save,\n"
        "    otherwise in unknown/ in the program's state folder (beside the program\n"
        "    when it runs portable, else $XDG_STATE_HOME/vexle-zindy). Its table line is\n"
        "    also appended to the debug log " +
        std::string(kDebugLogPlace) +
        ",\n    which each run starts afresh.\n"
        "    Neither folder is created: where one is missing, nothing is written there.\n"
        "    A picture of a desktop scaled to 125-200 % is read at the page's own size\n"
        "    (the scale it was found at printed first); --rect stays in the picture's\n"
        "    pixels. --scale S (1 to 2) gives the scale instead of finding it.\n";
    return text;
  }();
  return help.c_str();
}

int LearnCommand(const Args& args) {
  const StatusOr<ParsedOptions> parsed = ParseOptions(args, {{"--rect", true},
                                                             {"--ink", true},
                                                             {"--bg", true},
                                                             {"--tol", true},
                                                             {"--font", true},
                                                             {"--table", true},
                                                             {"--save", true},
                                                             {"--scale", true},
                                                             {"--no-learn", false}});
  if (!parsed.Ok()) return UsageError("learn", parsed.Message());
  if (parsed->operands.empty()) return UsageError("learn", "IMAGE is missing");
  if (parsed->operands.size() > 1) return UsageError("learn", "unexpected argument '" + parsed->operands[1] + "'");
  const std::string& image = parsed->operands[0];
  const std::optional<std::string> rectText = parsed->Get("--rect"), inkText = parsed->Get("--ink"),
                                   bgText = parsed->Get("--bg"), tolText = parsed->Get("--tol"),
                                   fontText = parsed->Get("--font"), tableFile = parsed->Get("--table"),
                                   saveDir = parsed->Get("--save"), scaleText = parsed->Get("--scale");
  const bool learn = !parsed->Has("--no-learn");
  if (!rectText) return UsageError("learn", "--rect is missing");

  const auto r = ParseInts(*rectText, 4);
  if (!r || (*r)[0] < 0 || (*r)[1] < 0 || (*r)[2] < (*r)[0] || (*r)[3] < (*r)[1]) {
    return UsageError("learn", "--rect wants L,T,R,B with 0 <= L <= R and 0 <= T <= B, got '" + *rectText + "'");
  }
  const Rect rect{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};

  int32_t font = kLetterFont;
  if (fontText) {
    if (*fontText == "2001") {
      font = kDigitFont;
    } else if (*fontText != "2004") {
      return UsageError("learn", "--font is 2001 (digits) or 2004 (letters), got '" + *fontText + "'");
    }
  }
  const FontDefaults& defaults = DefaultsOf(font);
  Colour ink = defaults.ink;
  Colour background = defaults.background;
  int tolerance = defaults.tolerance;
  if (inkText) {
    const auto c = ParseColour(*inkText);
    if (!c) return UsageError("learn", "--ink wants R,G,B from 0 to 255, got '" + *inkText + "'");
    ink = *c;
  }
  if (bgText) {
    const auto c = ParseColour(*bgText);
    if (!c) return UsageError("learn", "--bg wants R,G,B from 0 to 255, got '" + *bgText + "'");
    background = *c;
  }
  if (tolText) {
    const auto t = ParseInts(*tolText, 1);
    if (!t || (*t)[0] < 0 || (*t)[0] > 255) return UsageError("learn", "--tol wants 0 to 255, got '" + *tolText + "'");
    tolerance = (*t)[0];
  }

  std::optional<double> scale;
  if (scaleText) {
    char* end = nullptr;
    const double s = std::strtod(scaleText->c_str(), &end);
    if (scaleText->empty() || *end != '\0' ||
        !(s >= kDeviceScales[0] && s <= kDeviceScales[std::size(kDeviceScales) - 1])) {
      return UsageError("learn", "--scale wants a device scale from 1 to 2, got '" + *scaleText + "'");
    }
    scale = s;
  }

  std::optional<GlyphTable> ownTable;
  if (tableFile) {
    ownTable = ReadTableFile("learn", *tableFile, {font});
    if (!ownTable) return 1;
  }
  const GlyphTable& table = ownTable ? *ownTable : GlyphTable::BuiltIn();
  if (table.FindSection(font) == nullptr) return FileError("the table has no section " + std::to_string(font));

  if (saveDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*saveDir, ec)) return FileError("'" + *saveDir + "' is not a folder");
  }

  const PictureResult picture = ReadPictureFile(image);
  if (!picture.Ok()) return FileError("cannot read " + picture.Message());
  if (rect.right >= picture.Value().Width() || rect.bottom >= picture.Value().Height()) {
    return UsageError("learn", "--rect " + *rectText + " reaches beyond the picture (" +
                                   std::to_string(picture.Value().Width()) + " x " +
                                   std::to_string(picture.Value().Height()) + ")");
  }

  // A picture of a scaled desktop: the page pixels under the rectangle are
  // rebuilt at the page's own size, where the table's glyphs are.
  std::optional<PageGrid> grid;
  if (scale != 1.0) {
    const double only[] = {scale.value_or(1.0)};
    const std::optional<FoundScale> found = scale ? FindPageScale(picture.Value(), only)
                                                  : FindPageScale(picture.Value());
    if (found && !found->grid.IsUnscaled()) {
      grid = found->grid;
    } else if (scale) {
      return FileError("no game page at scale " + *scaleText + " in " + image);
    }
  }
  Bitmap region;
  if (grid) {
    region = PageUnder(picture.Value(), *grid, rect);
    std::printf("scale: %g\n", grid->scale);
  } else {
    CutFromBitmap(picture.Value(), rect, region);
  }
  TextRecog reader(table);
  reader.Setup(kNoWindow, font);
  if (saveDir) reader.SetLearningOutput(*saveDir, nullptr);
  const std::string text = reader.ReadPicture(region, ink, background, learn, tolerance, 1, true, false);

  std::printf("text: %s\n", text.c_str());
  for (const UnknownGlyph& g : reader.NewUnknownGlyphs()) {
    std::printf("%s  // new lett %d, signature 0x%x%s%s; replace -1 with the character's code\n", g.runText.c_str(),
                g.number, g.signature, g.saved ? ", saved as " : "", g.saved ? g.file.string().c_str() : "");
  }
  return 0;
}

}  // namespace vz::cli
