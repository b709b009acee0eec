// refcut: makes the assistant's reference pictures and glyph records from
// the practice game shown in Chromium on $DISPLAY. scripts/make-references
// starts the display, the browser and this tool for every screen.
//
//   refcut screens                     game options of each screen to show
//   refcut cut LOG RESDIR OPTIONS      cut the pictures of the screen shown
//   refcut learn letters|digits LOG COUNT OUT
//                                      learn glyphs over COUNT boards/results
//                                      (page in cycle=1 mode), records to OUT
//   refcut table DIGITS LETTERS OUT    write the built-in table source
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "facts/BoardLayout.h"
#include "facts/GameColours.h"
#include "image/Capture.h"
#include "image/DebugLog.h"
#include "image/PageUnscale.h"
#include "image/PictureFile.h"
#include "image/Toolkit.h"
#include "input/Input.h"
#include "platform/PrivateTempFolder.h"
#include "platform/x11/X11Desktop.h"
#include "recog/GlyphTable.h"
#include "recog/TextRecog.h"
#include "tools/refcut/GameLog.h"
#include "tools/refcut/GameWindow.h"
#include "tools/refcut/ReferenceCuts.h"

namespace vz::game {
namespace {

constexpr int kWindowTimeoutMs = 30000;
constexpr int kEventTimeoutMs = 10000;
// Time for a drawn screen to reach the display after the game logged it.
constexpr uint32_t kPaintMs = 250;

std::string OptionsOf(const ReferenceCut& cut) { return std::string(cut.screen) + (cut.hover ? "&hot=1" : ""); }

int Fail(const std::string& message) {
  std::fprintf(stderr, "refcut: %s\n", message.c_str());
  return 1;
}

// The game window with a fresh snapshot; the origin of the screen named by
// the given event, in window coordinates.
struct Shown {
  WindowId window = kNoWindow;
  Point origin;
};

// The scale the browser draws the page at, as the page reported it.
std::optional<double> PageScale(const std::filesystem::path& log) {
  const auto page = WaitForEvent(log, "page", 0, kEventTimeoutMs);
  if (!page) return std::nullopt;
  return NumberField(*page, "dpr");
}

// A page drawn at a device scale is rebuilt at its own size in the
// snapshot, and the origin given in its pixels: pictures and glyphs are
// made at the size the reader works at, whatever the desktop's scale.
std::optional<Shown> Capture(const std::filesystem::path& log, const std::string& screenEvent) {
  Shown shown;
  shown.window = WaitForGameWindow(kWindowTimeoutMs);
  if (shown.window == kNoWindow) return std::nullopt;
  const auto page = PointField(screenEvent, "origin");
  const auto offset = PageOffset(shown.window);
  const auto scale = PageScale(log);
  if (!page || !offset || !scale) return std::nullopt;
  ActiveDesktop().SleepMs(kPaintMs);
  if (!SnapshotWindow(shown.window, WindowSnapshot())) return std::nullopt;
  if (*scale == 1.0) {
    shown.origin = {page->x + offset->x, page->y + offset->y};
    return shown;
  }
  const auto size = PointField(screenEvent, "page");
  if (!size) return std::nullopt;
  Bitmap rebuilt = UnscalePage(WindowSnapshot(), PageGrid{*scale, *offset}, Rect{0, 0, size->x, size->y});
  if (rebuilt.IsEmpty()) return std::nullopt;
  WindowSnapshot() = std::move(rebuilt);
  shown.origin = *page;
  return shown;
}

int Screens() {
  std::set<std::string> seen;
  for (const ReferenceCut& cut : ReferenceCuts()) {
    const std::string options = OptionsOf(cut);
    if (seen.insert(options).second) std::printf("%s\n", options.c_str());
  }
  return 0;
}

int Cut(const std::filesystem::path& log, const std::filesystem::path& resDir, const std::string& options) {
  const auto event = WaitForEvent(log, "screen", 0, kEventTimeoutMs);
  if (!event) return Fail("the game showed no screen; see " + log.string());
  const auto shown = Capture(log, *event);
  if (!shown) return Fail("no game window to capture");
  int written = 0;
  for (const ReferenceCut& cut : ReferenceCuts()) {
    if (OptionsOf(cut) != options) continue;
    const auto rect = CutRect(cut, WindowSnapshot(), shown->origin);
    if (!rect) return Fail("no caption for picture " + std::to_string(cut.id));
    Bitmap picture;
    CutFromBitmap(WindowSnapshot(), {rect->left, rect->top, rect->right - 1, rect->bottom - 1}, picture);
    const auto file = resDir / (std::to_string(cut.id) + ".bmp");
    if (const Status written = WritePictureFile(file, picture); !written.Ok()) return Fail(written.Message());
    std::printf("%d: %dx%d at (%d, %d)\n", cut.id, picture.Width(), picture.Height(), rect->left, rect->top);
    ++written;
  }
  return written > 0 ? 0 : Fail("no picture is cut from '" + options + "'");
}

// Learns what one field shows: glyphs the records so far do not match
// exactly become new records of the expected characters.
class Learner {
 public:
  Learner(int32_t font, std::filesystem::path scratch)
      : font_(font), scratch_(std::move(scratch)), log_(scratch_ / "log.txt") {}

  bool Read(WindowId window, const Rect& rect, Colour ink, Colour background, int tolerance,
            const std::string& expected, std::string* error) {
    const auto table = GlyphTable::FromText(TableText());
    if (!table) {
      *error = "records do not form a table";
      return false;
    }
    TextRecog reader(*table);
    reader.SetLearningOutput(scratch_, &log_);
    reader.Setup(window, font_);
    const std::string text = reader.ReadText(rect, ink, background, true, tolerance, 1, true, false);
    if (text.size() != expected.size()) {
      *error = "read '" + text + "' where '" + expected + "' shows";
      return false;
    }
    const auto& dumped = reader.NewUnknownGlyphs();
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '.') {
        if (next >= dumped.size()) {
          *error = "an unknown glyph of '" + expected + "' was not dumped (signature seen before)";
          return false;
        }
        std::string runs = dumped[next++].runText.substr(1);  // without the leading ','
        runs.resize(runs.rfind(',') + 1);                     // without the closing -1
        records_.push_back(runs + std::to_string(GlyphTable::CodeOfCharacter(expected[i])) + ",  // " +
                           std::string(1, expected[i]));
      } else if (text[i] != expected[i]) {
        *error = "read '" + text + "' where '" + expected + "' shows";
        return false;
      }
    }
    return true;
  }

  const std::vector<std::string>& Records() const { return records_; }

 private:
  std::string TableText() const {
    std::string text = std::to_string(font_) + ",75,0,\n";
    for (const std::string& r : records_) text += r + "\n";
    return text + "2000\n";
  }

  int32_t font_;
  std::filesystem::path scratch_;
  DebugLogFile log_;
  std::vector<std::string> records_;
};

int Learn(const std::string& what, const std::filesystem::path& log, int count, const std::filesystem::path& out) {
  const bool letters = what == "letters";
  if (!letters && what != "digits") return Fail("learn letters or digits, not '" + what + "'");
  const PrivateTempFolder scratch("refcut");
  if (!scratch.ok()) return Fail("cannot make a temporary folder");
  Learner learner(letters ? kLetterFont : kDigitFont, scratch.Path());
  const char* event = letters ? "board" : "results";
  for (int k = 0; k < count; ++k) {
    const auto shownEvent = WaitForEvent(log, "screen", static_cast<size_t>(k), kEventTimeoutMs);
    const auto fields = WaitForEvent(log, event, static_cast<size_t>(k), kEventTimeoutMs);
    if (!shownEvent || !fields) return Fail("the game did not show screen " + std::to_string(k));
    const auto shown = Capture(log, *shownEvent);
    if (!shown) return Fail("no game window to capture");
    const Point o = shown->origin;
    std::string error;
    if (letters) {
      const auto board = StringField(*fields, "letters");
      if (!board || board->size() != 6) return Fail("board without six letters: " + *fields);
      for (int i = 0; i < kTileCount; ++i) {
        if (!learner.Read(shown->window, TileTextRect(o, i), kTileInk, kTilePaper, kTileInkTolerance,
                          std::string(1, (*board)[i]), &error)) {
          return Fail("tile " + std::to_string(i) + " of board " + *board + ": " + error);
        }
      }
    } else {
      const auto score = IntField(*fields, "score");
      const auto tokens = IntField(*fields, "tokens");
      if (!score || !tokens) return Fail("results without numbers: " + *fields);
      const Colour white = MakeColour(255, 255, 255), black = MakeColour(0, 0, 0);
      if (!learner.Read(shown->window, {o.x - 184, o.y - 169, o.x - 107, o.y - 151}, white, black, 25,
                        std::to_string(*score), &error) ||
          !learner.Read(shown->window, {o.x - 181, o.y - 147, o.x - 108, o.y - 124}, white, black, 25,
                        std::to_string(*tokens), &error)) {
        return Fail("results " + *fields + ": " + error);
      }
    }
    if (k + 1 < count) {
      // Any click shows the next one in cycle mode; aim at the page's corner.
      const auto offset = PageOffset(shown->window);
      if (!offset) return Fail("the game window went away");
      ClickInRect(shown->window, offset->x + 2, offset->y + 2, offset->x + 6, offset->y + 6, 0, false, false, 0, 0, 8);
    }
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  for (const std::string& r : learner.Records()) file << r << "\n";
  if (!file) return Fail("cannot write " + out.string());
  std::printf("refcut: %zu %s records from %d screens\n", learner.Records().size(), what.c_str(), count);
  return 0;
}

std::optional<std::string> Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int Table(const std::filesystem::path& digits, const std::filesystem::path& letters, const std::filesystem::path& out) {
  const auto d = Slurp(digits), l = Slurp(letters);
  if (!d || !l) return Fail("cannot read the record files");
  const std::string text =
      "// Generated by scripts/make-references (refcut table); do not edit.\n"
      "// Glyph records learned from the practice game's score digits and tile letters.\n"
      "2001, 75, 0,\n" +
      *d + "2000,\n2004, 75, 0,\n" + *l + "2000,\n";
  const auto table = GlyphTable::FromText(text);
  if (!table) return Fail("the records do not make a valid table");
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) return Fail("cannot write " + out.string());
  std::printf("refcut: %zu entries in %s\n", table->Entries().size(), out.string().c_str());
  return 0;
}

int Run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "screens") return Screens();
  if (args.size() == 4 && args[0] == "table") return Table(args[1], args[2], args[3]);
  const bool cut = args.size() == 4 && args[0] == "cut";
  const bool learn = args.size() == 5 && args[0] == "learn";
  if (!cut && !learn) {
    std::fputs(
        "usage: refcut screens | cut LOG RESDIR OPTIONS | learn letters|digits LOG COUNT OUT |"
        " table DIGITS LETTERS OUT\n",
        stderr);
    return 2;
  }
  StatusOr<std::unique_ptr<Desktop>> opened = OpenX11Desktop(nullptr);
  if (!opened.Ok()) return Fail("cannot open the X display: " + opened.Message());
  std::unique_ptr<Desktop> desktop = std::move(opened).Value();
  SetActiveDesktop(desktop.get());
  int status = 0;
  if (cut) {
    status = Cut(args[1], args[2], args[3]);
  } else {
    const int count = std::atoi(args[3].c_str());
    status = count > 0 ? Learn(args[1], args[2], count, args[4]) : Fail("COUNT must be a positive number");
  }
  SetActiveDesktop(nullptr);
  return status;
}

}  // namespace
}  // namespace vz::game

int main(int argc, char** argv) { return vz::game::Run(argc, argv); }
