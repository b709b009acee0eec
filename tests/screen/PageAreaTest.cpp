#include <gtest/gtest.h>

#include <vector>

#include "platform/Bitmap.h"
#include "screen/PageArea.h"

namespace vz {
namespace {

// Colours and heights as Chromium and Firefox draw their bars (measured on
// this project's Xvfb desktops).
constexpr Colour kFrame = MakeColour(0, 0, 0);         // the window manager's frame
constexpr Colour kBorder = MakeColour(211, 227, 253);  // Chromium's own frame
constexpr Colour kTabStrip = MakeColour(221, 227, 233);
constexpr Colour kToolbar = MakeColour(255, 255, 255);
constexpr Colour kChromiumLine = MakeColour(225, 227, 225);
constexpr Colour kFirefoxLine = MakeColour(224, 224, 224);
constexpr Colour kSiteBody = MakeColour(238, 241, 245);
constexpr Colour kSiteHeader = MakeColour(58, 58, 58);
constexpr Colour kInk = MakeColour(40, 48, 60);

// A band of rows across the client area: flat, or busy with text and
// buttons (a few pixels of ink in every row).
struct Band {
  int rows;
  Colour colour;
  bool busy = false;
};

struct Layout {
  const char* name;
  Rect client;             // window coordinates
  int border;              // the browser's own frame beside and below the page
  std::vector<Band> bars;  // from the client's top down to the page
  // Chromium's info bars draw their separator line and a shadow over the
  // page's first rows: the page starts at the last bar's last row.
  bool lineOnPage;
};

constexpr Size kWindow{1002, 745};

// A picture of the window: frame, bars, then the site page with its header
// and home icon; returns where the home icon's centre is.
Bitmap Draw(const Layout& l, Point& icon) {
  Bitmap b(kWindow.width + 1, kWindow.height + 1);
  b.Fill(kFrame);
  const Rect& c = l.client;
  auto row = [&](int y, Colour colour, bool busy) {
    for (int x = c.left; x < c.right; ++x) b.SetPixel(x, y, colour);
    if (busy) {
      for (int x = c.left + 40; x < c.right - 40; x += 37) b.SetPixel(x, y, kInk);
    }
  };
  int y = c.top;
  for (const Band& band : l.bars) {
    for (int i = 0; i < band.rows; ++i) row(y++, band.colour, band.busy);
  }
  if (l.lineOnPage) --y;
  const int pageTop = y;
  for (; y < c.bottom - l.border; ++y) {
    const int p = y - pageTop;
    if (l.lineOnPage && p == 0) continue;
    // A shadow fading into the page, then the site: plain body, its title,
    // the header band with the home icon.
    const bool shadow = l.lineOnPage && p <= 6;
    const Colour colour = shadow                 ? MakeColour(190 + 8 * p, 195 + 7 * p, 200 + 7 * p)
                          : (p >= 80 && p < 120) ? kSiteHeader
                                                 : kSiteBody;
    row(y, colour, (p >= 25 && p < 50) || p > 140);
  }
  for (y = c.bottom - l.border; y < c.bottom; ++y) row(y, kBorder, false);
  for (y = c.top; y < c.bottom; ++y) {
    for (int x = 0; x < l.border; ++x) {
      b.SetPixel(c.left + x, y, kBorder);
      b.SetPixel(c.right - 1 - x, y, kBorder);
    }
  }
  icon = {c.right - l.border - 22, pageTop + 100};
  for (int dy = -11; dy <= 11; ++dy) {
    for (int dx = -11; dx <= 11; ++dx) b.SetPixel(icon.x + dx, icon.y + dy, (dx + dy) % 3 ? kToolbar : kSiteHeader);
  }
  return b;
}

TEST(PageAreaTest, FindsThePageBelowTheBrowsersOwnBars) {
  const Rect appClient{1, 20, 1001, 740};  // inside the window manager's frame
  const Rect ownFrame{0, 0, 1000, 720};    // Chromium drawing its own frame
  const Band tabs{40, kTabStrip, true};
  const Band toolbar{34, kToolbar, true};
  const Band padding{6, kToolbar};
  const Band bookmarks{34, kToolbar, true};
  const Band infobar{50, kToolbar, true};
  const Band chromiumLine{1, kChromiumLine};
  const Band firefoxLine{1, kFirefoxLine};
  const Band notification{45, kToolbar, true};
  // clang-format off
  const Layout cases[] = {
      {"app window: the client area is the page", appClient, 0, {}, false},
      {"tabbed Chromium", ownFrame, 4, {tabs, toolbar, padding, chromiumLine}, false},
      {"tabbed Chromium, bookmarks bar", ownFrame, 4, {tabs, toolbar, bookmarks, padding, chromiumLine}, false},
      {"tabbed Chromium, info bar", ownFrame, 4, {tabs, toolbar, padding, chromiumLine, infobar, padding, chromiumLine}, true},
      {"tabbed Chromium, bookmarks and info bar", ownFrame, 4,
       {tabs, toolbar, bookmarks, padding, chromiumLine, infobar, padding, chromiumLine}, true},
      {"Firefox", appClient, 0, {tabs, toolbar, padding, firefoxLine}, false},
      {"Firefox, notification bar", appClient, 0,
       {tabs, toolbar, padding, firefoxLine, notification, padding, firefoxLine}, false},
  };
  // clang-format on
  for (const Layout& l : cases) {
    Point icon;
    const Bitmap picture = Draw(l, icon);
    int top = l.client.top;
    for (const Band& band : l.bars) top += band.rows;
    if (l.lineOnPage) --top;
    const Rect want{l.client.left + l.border, top, l.client.right - l.border, l.client.bottom - l.border};
    EXPECT_EQ(FindPageArea(picture, l.client, icon), want) << l.name;
  }
}

// A tabbed Chromium window at 1.5, as it draws its bars above the page.
const Layout kTabbedAt1_5{"tabbed Chromium at 1.5",
                          {0, 0, 1000, 720},
                          6,
                          {{60, kTabStrip, true}, {51, kToolbar, true}, {9, kToolbar}, {2, kChromiumLine}},
                          false};

// At 1.5 Chromium draws its line two device rows thick: taken as one line
// when the caller allows for the scale, and not when it does not (the rows
// above it are then searched for another).
TEST(PageAreaTest, TakesALineDrawnAtAScaleAsOneLine) {
  const Layout& tabbed = kTabbedAt1_5;
  const Rect& ownFrame = tabbed.client;
  Point icon;
  const Bitmap picture = Draw(tabbed, icon);
  EXPECT_EQ(FindPageArea(picture, ownFrame, icon, 1.5), (Rect{6, 122, 994, 714}));
  EXPECT_NE(FindPageArea(picture, ownFrame, icon).top, 122);
}

// At 1.5 the site header's top edge falls within a device row, and the
// rows it crosses are blends of the body and the header (as measured in a
// tabbed Chromium window): flat rows under a flat band, but steps of an
// edge, not a line. The bar line above is the page's.
TEST(PageAreaTest, TakesNoEdgeBlendedAtAScaleForALine) {
  const Layout& tabbed = kTabbedAt1_5;
  const Rect& ownFrame = tabbed.client;
  Point icon;
  Bitmap picture = Draw(tabbed, icon);
  const int headerTop = 122 + 80;
  const Colour blends[] = {MakeColour(215, 217, 221), MakeColour(95, 95, 96)};
  for (int i = 0; i < 2; ++i) {
    for (int x = ownFrame.left + tabbed.border; x < ownFrame.right - tabbed.border; ++x) {
      picture.SetPixel(x, headerTop - 2 + i, blends[i]);
    }
  }
  EXPECT_EQ(FindPageArea(picture, ownFrame, icon, 1.5), (Rect{6, 122, 994, 714}));
}

// At 1.25 and 1.75 the line's top edge falls within a device row, which
// Chromium draws grey, darker than the toolbar above and the line below (as
// measured in a tabbed window). The line is the scale's rows thick from that
// row's middle, and the page starts where it ends, rounded: below the line's
// one row at 1.25, under the second of its two at 1.75, which is drawn over
// the page's first row.
TEST(PageAreaTest, PageStartsAScaleBelowTheMiddleOfALinesBlendedTopRow) {
  constexpr Colour kLineTop = MakeColour(192, 192, 192);
  struct Case {
    double scale;
    int lineRows;
  };
  for (const Case c : {Case{1.25, 1}, Case{1.75, 2}}) {
    Layout tabbed = kTabbedAt1_5;
    tabbed.bars.back() = {1, kLineTop};
    tabbed.bars.push_back({c.lineRows, kChromiumLine});
    Point icon;
    const Bitmap picture = Draw(tabbed, icon);
    EXPECT_EQ(FindPageArea(picture, tabbed.client, icon, c.scale), (Rect{6, 122, 994, 714})) << c.scale;
  }
}

TEST(PageAreaTest, LooksOnlyAboveThePointOnThePageAndStaysInTheClientArea) {
  Point icon;
  const Layout firefox{
      "Firefox", {1, 20, 1001, 740}, 0, {{40, kTabStrip, true}, {6, kToolbar}, {1, kFirefoxLine}}, false};
  const Bitmap picture = Draw(firefox, icon);
  // A point above the bars' line: nothing above it separates bars from page.
  EXPECT_EQ(FindPageArea(picture, firefox.client, {500, 30}), firefox.client);
  // A client area larger than the picture is cut to it.
  EXPECT_EQ(FindPageArea(picture, {1, 20, 5000, 5000}, {500, 30}), (Rect{1, 20, picture.Width(), picture.Height()}));
  EXPECT_TRUE(FindPageArea(Bitmap(), firefox.client, icon) == firefox.client);
}

}  // namespace
}  // namespace vz
