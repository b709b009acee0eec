#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "facts/GameColours.h"
#include "image/Toolkit.h"
#include "platform/Bitmap.h"
#include "platform/FakeDesktop.h"
#include "platform/Settings.h"
#include "recog/GlyphTable.h"
#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "tests/image/ResourceOverride.h"
#include "tests/recog/GlyphFixtures.h"
#include "tests/support/FakeDesktopFixture.h"

namespace vz::test {

// Every numbered picture the locator and the reader search for, at the
// size the game's own pictures have.
inline const std::vector<std::pair<int, Size>>& ScreenPictureSizes() {
  static const std::vector<std::pair<int, Size>> sizes = {
      {157, {19, 19}}, {170, {9, 9}},   {202, {19, 19}}, {212, {19, 19}}, {217, {19, 19}}, {218, {19, 19}},
      {219, {19, 19}}, {988, {23, 23}}, {183, {14, 22}}, {184, {14, 22}}, {185, {9, 10}},  {186, {9, 10}},
      {188, {22, 17}}, {189, {22, 17}}, {203, {26, 26}}, {204, {26, 26}}, {209, {8, 7}},   {213, {28, 20}},
      {214, {28, 20}}, {215, {60, 7}},  {216, {60, 7}},  {220, {49, 13}}, {221, {49, 13}}, {986, {85, 8}},
      {987, {85, 8}},  {989, {82, 9}},  {990, {83, 9}},  {991, {78, 9}},  {992, {83, 8}},
  };
  return sizes;
}

// A picture no other one resembles: every channel 0 or 255, drawn from a
// generator seeded by the number, so two pictures differ in about seven
// pixels of eight and none matches the grey page.
inline Bitmap PatternPicture(int id, Size size) {
  Bitmap b(size.width, size.height);
  uint32_t state = 2166136261u ^ static_cast<uint32_t>(id) * 16777619u;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      state = state * 1103515245u + 12345u;
      const uint32_t bits = state >> 16;
      b.SetPixel(x, y, MakeColour(bits & 1 ? 255 : 0, bits & 2 ? 255 : 0, bits & 4 ? 255 : 0));
    }
  }
  return b;
}

inline Size PictureSize(int id) {
  for (const auto& [n, s] : ScreenPictureSizes())
    if (n == id) return s;
  return {};
}

constexpr Colour kPageGrey = MakeColour(128, 128, 128);
constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kBlack = MakeColour(0, 0, 0);

// Letters l, o, t in the tile section, digits 1 and 7 in the number section.
inline const GlyphTable& SyntheticTable() {
  static const GlyphTable table = [] {
    const GlyphTable letters = LetterTable();
    const GlyphTable digits = MakeTable(kDigitFont, {{Seven(), '7'}, {One(), '1'}});
    std::vector<int32_t> entries(letters.Entries().begin(), letters.Entries().end());
    entries.insert(entries.end(), digits.Entries().begin(), digits.Entries().end());
    return *GlyphTable::FromEntries(entries);
  }();
  return table;
}

// A browser window picture being composed: a grey page with the game's
// pictures and text painted where a test wants them (window coordinates).
struct Page {
  Bitmap picture;

  explicit Page(Size size = {1000, 800}) : picture(size.width, size.height) { picture.Fill(kPageGrey); }

  // The picture numbered `id` with its centre (as the search reports it) at `centre`.
  Page& Put(int id, Point centre) {
    const Size s = PictureSize(id);
    Paste(PatternPicture(id, s), centre.x - s.width / 2, centre.y - s.height / 2);
    return *this;
  }
  void Paste(const Bitmap& b, int left, int top) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) Set(left + x, top + y, b.GetPixel(x, y));
  }
  void FillRect(const Rect& r, Colour c) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) Set(x, y, c);
  }
  void Set(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height()) picture.SetPixel(x, y, c);
  }
  // One tile of the board laid out from `origin`: white, with the glyphs of
  // `letters` side by side ("" leaves it blank).
  Page& Tile(Point origin, int index, const std::string& letters) {
    const int cx = origin.x - 569 + 106 * index;
    FillRect({cx - 56, origin.y - 98, cx, origin.y - 49}, kWhite);
    int x = cx - 52;
    for (const char c : letters) {
      const Runs runs = LetterRuns(c);
      DrawRuns(picture, runs, x, origin.y - 94, kTileInk);
      x += RunsWidth(runs);
    }
    return *this;
  }
  // White digits on black inside `field`.
  Page& Number(const Rect& field, const std::vector<Runs>& digits) {
    FillRect({field.left, field.top, field.right + 1, field.bottom + 1}, kBlack);
    int x = field.left + 3;
    for (const Runs& d : digits) {
      DrawRuns(picture, d, x, field.top + 3, kWhite);
      x += RunsWidth(d);
    }
    return *this;
  }
};

// A fake desktop with every screen picture installed as a synthetic
// override, a game screen reading with the synthetic glyph table, and the
// settings and tolerance put back afterwards.
class SyntheticScreenTest : public FakeDesktopFixture {
 protected:
  SyntheticScreenTest() : savedSettings(ProgramSettings()) {
    for (const auto& [id, size] : ScreenPictureSizes()) resources.Add(id, PatternPicture(id, size));
  }
  ~SyntheticScreenTest() override { ProgramSettings() = savedSettings; }

  // A Chromium window at `rect` (screen) showing `page`.
  WindowId AddBrowser(const Page& page, Rect rect = {50, 40, 1050, 840}, std::string cls = "Chrome_WidgetWin_1") {
    FakeWindow w = BrowserWindow(rect, "Tulo - Chromium", std::move(cls));
    w.content = page.picture.Clone();
    w.fill = kPageGrey;
    return desktop.AddWindow(std::move(w));
  }

  // A browser whose page child (the area a Chrome window draws its page
  // in) has the given size, 4 pixels in and 100 down from the top-left.
  WindowId AddPageWindow(const Page& page, Size pageSize, const std::string& cls = "Chrome_WidgetWin_1") {
    const WindowId w = AddBrowser(page, {50, 40, 1050, 840}, cls);
    test::AddPageChild(desktop, w, {4, 100, 4 + pageSize.width, 100 + pageSize.height});
    return w;
  }

  // Locate passes until one finds the game; the number of the pass that
  // did, or 0 when `passes` passes did not.
  int LocateWithin(int passes = 7) {
    for (int i = 1; i <= passes; ++i)
      if (screen.Locate()) return i;
    return 0;
  }

  ResourceOverride resources;
  Settings savedSettings;
  PlayFlags flags;
  GameScreen screen{&flags, SyntheticTable()};
};

}  // namespace vz::test
