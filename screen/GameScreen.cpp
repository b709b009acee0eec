#include "screen/GameScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "facts/BoardLayout.h"
#include "facts/Anchors.h"
#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/PageUnscale.h"
#include "image/Toolkit.h"
#include "input/Input.h"
#include "platform/BrowserClass.h"
#include "platform/Settings.h"
#include "platform/WindowHelpers.h"
#include "screen/PageArea.h"
#include "screen/ScaleFinder.h"
#include "screen/TileLetters.h"
#include "screen/WindowDiscovery.h"

namespace vz {

namespace {

// Used when no controller hands its switches over: AutoPlay is off.
const PlayFlags& IdleFlags() {
  static const PlayFlags idle;
  return idle;
}

constexpr uint32_t kZoomResetDelayMs = 3000;
constexpr int kPageWidth = 848;
constexpr int kPageHeight = 600;
// A screen button is pressed again only once the screen has shown another
// mode, or after this long: a browser on a busy machine may show the old
// screen for seconds after its page has moved on.
constexpr uint32_t kButtonRepeatMs = 5000;
// The anchor's surroundings compared before each click: half the side of
// the square, the per-channel tolerance and the share of pixels that may
// differ (the cursor is not in a capture; the anchors do not change on
// hover).
constexpr int kPatchHalf = 6;
constexpr int kPatchTolerance = 35;
constexpr int kPatchChangePercent = 10;
// The parts of the window one sweep searches, one per pass.
constexpr int kSweepPasses = 6;
// How long a grid to be snapped again waits for the browser to draw the
// page at the window's new size before its scale is looked for afresh.
constexpr int kResnapWaits = 20;
constexpr uint32_t kResnapWaitMs = 50;
// The share of the next-round button's pixels that may differ on a page
// rebuilt from a device scale, where Chromium draws a pixel of its caption
// elsewhere: 9 of 308, where 1 differs and ENTER in any look leaves 189
// (docs/scaling.md). At scale 1 it is searched exactly.
constexpr int kNextRoundScaledPercent = 3;

// The buttons that take the game to another screen or round.
bool IsScreenButton(int position) {
  switch (position) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 14:
    case 15:
    case 19: return true;
    default: return false;
  }
}

Rect Around(Point c, int left, int top, int right, int bottom) {
  return Rect{c.x + left, c.y + top, c.x + right, c.y + bottom};
}

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kBlack = MakeColour(0, 0, 0);

}  // namespace

GameScreen::GameScreen(const PlayFlags* playFlags, const GlyphTable& table, const Settings* settingsIn)
    : flags(playFlags ? playFlags : &IdleFlags()),
      settings(settingsIn ? settingsIn : &ProgramSettings()),
      recog(table) {
  regions.fill(kUnsetRegion);
}

GameScreen::~GameScreen() { SetWindowSnapshot(Bitmap()); }

bool GameScreen::ChooseGameWindow() {
  WindowView unused;
  return ChooseGameWindow(unused, false);
}

bool GameScreen::ChooseGameWindow(WindowView& view, bool viewed) {
  Desktop& d = ActiveDesktop();
  const WindowId desktop = d.DesktopWindow();
  gameWindow = kNoWindow;

  if (rememberedWindow != kNoWindow && rememberedWindow != desktop) {
    if (!viewed) view = d.ViewWindow(rememberedWindow, {});
    if (view.Shown()) {
      gameWindow = rememberedWindow;
      return true;
    }
  }
  view = WindowView();

  std::vector<WindowId> candidates;
  EnumerateCandidateWindows(candidates);
  WindowId entry = kNoWindow;
  for (WindowId w : candidates) {
    if (w != mainWindow && w != desktop) {
      entry = w;
      break;
    }
  }
  if (entry == kNoWindow) return false;
  gameWindow = entry;

  if (origin == Point{0, 0}) {
    // Nothing is located: a remembered window no longer shown is forgotten
    // here, or the first pass that locates the game in this one would be
    // refused for it (and at a device scale lose the grid just found).
    if (rememberedWindow != entry) rememberedWindow = kNoWindow;
    return true;
  }

  if (rememberedWindow == kNoWindow) {
    // Remember the window only when the game's anchor is really visible in
    // it, not hidden under some other window.
    const Point o = ToWindow(origin);
    const std::optional<Point> anchor = WindowOffsetToScreen(entry, o.x, o.y);
    if (anchor && TopLevelWindow(d.WindowFromPoint(*anchor)) == entry) rememberedWindow = entry;
  }
  if (rememberedWindow != entry) {
    rememberedWindow = kNoWindow;
    gameWindow = kNoWindow;
    return false;
  }
  return true;
}

bool GameScreen::Locate() {
  Desktop& d = ActiveDesktop();
  // A held button means the user is dragging or clicking: take no picture
  // and send no keys. A remembered window is looked at whole, picture
  // included, in the same exchange as the button is asked, and with the
  // foreground window when a zoom reset may be sent; a window chosen afresh
  // is asked on its own.
  WindowView view;
  const bool viewed = rememberedWindow != kNoWindow && rememberedWindow != d.DesktopWindow();
  if (viewed) {
    view = d.ViewWindow(rememberedWindow, {.picture = true, .primaryButton = true, .foreground = ZoomResetDue()});
    primaryHeldAtPass = view.primaryHeld;
  } else {
    primaryHeldAtPass = IsMouseButtonDown(false);
  }
  if (primaryHeldAtPass) return located;
  if (!ChooseGameWindow(view, viewed)) {
    // A choice refused once (the anchor was not seen in the window) keeps the
    // sweep count: the next pass chooses the same window again.
    if (!pageGrid.IsUnscaled()) ForgetScale();
    resizedBrowser = kNoWindow;
    homeIconFound = false;
    located = false;
    origin = Point{0, 0};
    return false;
  }

  std::optional<Rect> rect = view.Shown() ? view.outer : d.WindowRect(gameWindow);
  windowRect = rect.value_or(Rect{});
  if (windowRect.Width() != previousWindowRect.Width() || windowRect.Height() != previousWindowRect.Height()) {
    located = false;
  }
  previousWindowRect = windowRect;
  // The page keeps its grid through the size the page fit asked for; any
  // other size may come with another scale (the desktop's was changed).
  const Size size{windowRect.Width(), windowRect.Height()};
  if (!clientOnScreen.IsEmpty() && windowRect != clientWindow &&
      (size == gridWindowSize || (fitSize && size == *fitSize))) {
    FollowClientArea(size);
  }
  if (!pageGrid.IsUnscaled() && size != gridWindowSize) {
    const bool stretched = pageGrid.ScaleY() != pageGrid.scale || pageGrid.fractionX != 0 || pageGrid.fractionY != 0;
    if (fitSize && size == *fitSize && !stretched) {
      gridWindowSize = size;
    } else if (fitSize && size == *fitSize && !snapArea.IsEmpty()) {
      resnapDue = true;
    } else {
      const double scale = pageGrid.scale;
      ForgetScale();
      if (fitSize && size == *fitSize) refindScale = scale;
    }
  }
  // The window manager has had its time with the last fit: a screen too
  // small or a manager that keeps the size leaves the page smaller than the
  // game.
  if (fitSize) {
    pageTooSmall = windowRect.Width() < fitSize->width || windowRect.Height() < fitSize->height;
    fitSize.reset();
  }

  if (gameWindow != lastWindow) {
    ForgetScale();
    resizedBrowser = kNoWindow;
    homeIconFound = false;
    located = false;
    zoomResetPending = true;
    windowSeenTime = d.TickCount();
  }

  // A resize moves the window's edges, so the picture must be taken of the
  // rectangle as it is now; otherwise the one just read is still current.
  // Keys or a resize may change what the window shows, so a picture taken
  // before them is taken again.
  const PageAction action = ResetZoomOrResizePage(view.foreground);
  if (action == PageAction::kResized) rect = d.WindowRect(gameWindow);
  if (action != PageAction::kNone) view.picture = Bitmap();
  lastWindow = gameWindow;

  if (++sweepStep >= 7) sweepStep = 1;

  const int w = windowRect.Width();
  const int h = windowRect.Height();
  if (view.picture.IsEmpty()) SnapshotWindowRect(rect, view.picture);
  SetWindowSnapshot(std::move(view.picture));
  // Every search below sets its own tolerance; this puts it back on exit.
  ScopedMatchTolerance resting(kRestingMatchTolerance);
  const bool found = LocateAtScale(w, h);
  if (found) locatedWindow = gameWindow;
  if (found && screenMode != lastButtonMode) lastButton = -1;
  return found;
}

bool GameScreen::ZoomResetDue() const {
  return zoomResetPending && !flags->playing.load() &&
         ActiveDesktop().TickCount() - windowSeenTime >= kZoomResetDelayMs;
}

GameScreen::PageAction GameScreen::ResetZoomOrResizePage(std::optional<WindowId> foreground) {
  Desktop& d = ActiveDesktop();
  const bool playing = flags->playing.load();
  // The foreground query goes to the window system, so it is asked last.
  if (ZoomResetDue() && (foreground ? *foreground : d.ForegroundWindow()) == gameWindow) {
    zoomResetPending = false;
    const std::string cls = d.ClassName(gameWindow).value_or("");
    if (!IsBrowserWindowClass(cls)) return PageAction::kNone;
    SendKeyEvent(kVkControl, false);
    SendKeyEvent(kVk0, false);
    SendKeyEvent(kVk0, true);
    SendKeyEvent(kVkControl, true);
    return PageAction::kKeysSent;
  }

  if (!homeIconFound || !d.IsWindow(gameWindow) || playing) return PageAction::kNone;
  // The browser's client area: the page child that Chromium-built browsers
  // have, the client rectangle of the others.
  const std::string cls = d.ClassName(gameWindow).value_or("");
  std::optional<Rect> client;
  if (IsChromiumBrowserClass(cls)) {
    const WindowId page = FindChildWindowByClass(gameWindow, {std::string(kChromePageClass)}, {}, false);
    if (page == kNoWindow) return PageAction::kNone;
    client = d.WindowRect(page);
  } else if (IsBrowserWindowClass(cls)) {
    client = d.ClientRect(gameWindow);
  } else {
    return PageAction::kNone;
  }
  resizedBrowser = gameWindow;
  // Fitting the page can leave the home icon's point, the origin of the page
  // modes, outside the window, and a window not yet remembered would then be
  // dropped by the next choice. Remember it while the icon still shows in it.
  if (rememberedWindow == kNoWindow) {
    const Point i = ToWindow(homeIconPoint);
    const std::optional<Point> icon = WindowOffsetToScreen(gameWindow, i.x, i.y);
    if (icon && TopLevelWindow(d.WindowFromPoint(*icon)) == gameWindow) rememberedWindow = gameWindow;
  }
  const std::optional<Rect> win = d.WindowRect(gameWindow);
  if (!client || !win) return PageAction::kNone;
  // The page itself, without the browser's bars and border, from the last
  // pass's picture of this window, in which the home icon was seen. A
  // picture of another size is of the window before a resize: wait for the
  // next one. At a device scale the window and its page child are in device
  // pixels, and the page is to be as large there as the scale makes it; its
  // edges are looked for in the rebuilt page, where the site's own lines
  // look as at scale 1 (enlarged, some pass for a browser bar's). A page
  // stretched to whole device pixels fills the content area its grid was
  // snapped to, measured on the window's own picture, where the bar line's
  // ends are not blended with the frame.
  const Bitmap& picture = !pageGrid.IsUnscaled() && devicePicture ? *devicePicture : WindowSnapshot();
  if (picture.Width() != win->Width() + 1 || picture.Height() != win->Height() + 1) return PageAction::kNone;
  const Rect clientInWindow{client->left - win->left, client->top - win->top, client->right - win->left,
                            client->bottom - win->top};
  const Rect p = !snapArea.IsEmpty()
                     ? snapArea
                     : ToWindow(FindPageArea(WindowSnapshot(), PictureToPage(pageGrid, clientInWindow), homeIconPoint));
  const int pageWidth = static_cast<int>(std::lround(kPageWidth * pageGrid.scale));
  const int pageHeight = static_cast<int>(std::lround(kPageHeight * pageGrid.ScaleY()));
  const int width = win->Width() - p.Width() + pageWidth;
  Size want{width, win->Height()};
  if (p.Height() != pageHeight) {
    want = {width - 5, win->Height() - p.Height() + pageHeight};
  } else if (p.Width() > pageWidth) {
    want.width = width - 5;
  } else if (p.Width() >= pageWidth) {
    return PageAction::kNone;
  }
  d.ResizeWindow(gameWindow, want.width, want.height);
  fitSize = want;
  return PageAction::kResized;
}

bool GameScreen::FindIn(const Rect& area, int resourceId, int tolerance, int fuzzyPercent, Point& found) {
  ScopedMatchTolerance scoped(tolerance);
  return searches.Find(gameWindow, resourceId, area, fuzzyPercent, found);
}

bool GameScreen::LocateInSnapshot(int w, int h) {
  Rect area;
  if (located && anchorNarrows && screenMode != ModePageHome && screenMode != ModePage) {
    sweepStep = 7;
    area = Around(anchorPoint, -25, -25, 25, 25);
  } else {
    switch (sweepStep) {
      case 1: area = {0, 0, w / 2, h / 2}; break;
      case 2: area = {w / 2, 0, w, h / 2}; break;
      case 3: area = {0, h / 2, w / 2, h}; break;
      case 4: area = {w / 2, h / 2, w, h}; break;
      case 5: area = {w / 2 - 30, 0, w / 2 + 30, h}; break;
      default: area = {0, h / 2 - 30, w, h / 2 + 30}; break;
    }
  }

  Point home;
  homeIconFound = FindIn(Rect{w - 60, 70, w, 375}, kHomeIconImage, kHomeIconTolerance, kHomeIconFuzzyPercent, home);
  if (homeIconFound) homeIconPoint = home;

  for (const Anchor& a : kAnchors) {
    if (!(a.steps & (1u << sweepStep))) continue;
    Point found;
    if (!FindIn(area, a.image, a.tolerance, a.fuzzyPercent, found)) continue;
    anchorPoint = found;
    // The patch is kept as the window shows it, to be compared with the
    // screen; its rectangle takes right and bottom inclusively, as cuts do.
    const Rect shown = ToWindow(Around(found, -kPatchHalf, -kPatchHalf, kPatchHalf + 1, kPatchHalf + 1));
    anchorPatchRect = Rect{shown.left, shown.top, shown.right - 1, shown.bottom - 1};
    CutFromBitmap(!pageGrid.IsUnscaled() && devicePicture ? *devicePicture : WindowSnapshot(), anchorPatchRect,
                  anchorPatch);
    origin = Point{found.x + a.originOffset.x, found.y + a.originOffset.y};
    LayoutRegions();
    if (a.mode >= 0) screenMode = a.mode;
    anchorToldScreen = a.mode >= 0;
    located = true;
    // 170 is a patch of the board and the results screen; with neither
    // known yet it gives no screen to read, and searching only around it
    // would find it again for ever. The sweep goes on until an anchor that
    // tells the screen is seen.
    anchorNarrows = a.mode >= 0 || screenMode == ModeBoard || screenMode == ModeResults;
    return true;
  }

  anchorPatch = Bitmap();
  if (resizedBrowser != kNoWindow && ActiveDesktop().IsWindow(resizedBrowser)) {
    origin = homeIconPoint;
    LayoutRegions();
    screenMode = homeIconFound ? ModePageHome : ModePage;
    anchorToldScreen = true;
    located = true;
    return true;
  }
  anchorToldScreen = false;
  origin = Point{0, 0};
  located = false;
  return false;
}

GameScreen::Resnap GameScreen::ResnapGrid() {
  const Bitmap& picture = WindowSnapshot();
  // The bar line above the page spans the content area's width, which the
  // browser's frame beside it, rounded its own way, leaves a device pixel
  // more or less than the window's change. The frame below is measured again
  // where it shows: another window over the bottom of the window before the
  // fit hid it, and the page was taken to end at the window's edge.
  const Rect window{0, 0, picture.Width() - 1, picture.Height() - 1};
  const Point below{(snapArea.left + snapArea.right) / 2, snapArea.top + 2 * static_cast<int>(std::ceil(snapScale))};
  const Rect line = FindPageArea(picture, window, below, snapScale);
  if (line.left != snapArea.left || line.top != snapArea.top) return Resnap::kFailed;
  // Chromium draws the new size a moment after the resize: a picture whose
  // bar line still runs into the window's right edge, where a frame was
  // beside the page, shows the page as it was, clipped.
  if (line.right >= window.right && snapArea.right < gridWindowSize.width) return Resnap::kNotDrawn;
  const int windowHeight = window.bottom;
  // Another window may lie over the middle of the frame: its ends are tried too.
  int measured = 0;
  for (const int x : {(line.left + line.right) / 2, line.left + 1, line.right - 2}) {
    measured = FrameRowsBelow(picture, {line.left, line.top, line.right, windowHeight}, 0, line.top - 1, x);
    if (measured > 0) break;
  }
  // The page ends inside the client area: a window manager's handle below
  // it (Openbox's under Firefox) may pass for the browser's frame.
  const std::optional<Rect> client = ActiveDesktop().ClientRect(gameWindow);
  const std::optional<Rect> outer = ActiveDesktop().WindowRect(gameWindow);
  const int handle = client && outer ? std::max(0, outer->bottom - client->bottom) : 0;
  const int frameBelow = std::max(measured > 0 ? measured : gridWindowSize.height - snapArea.bottom, handle);
  const Rect area{line.left, line.top, line.right, windowHeight - frameBelow};
  if (area.IsEmpty()) return Resnap::kFailed;
  pageGrid = ResnappedPageGrid(pageGrid, snapScale, {area.left, area.top}, {area.Width(), area.Height()});
  snapArea = area;
  gridWindowSize = {picture.Width() - 1, windowHeight};
  return Resnap::kDone;
}

bool GameScreen::FollowClientArea(Size size) {
  const std::optional<Rect> client = ActiveDesktop().ClientRect(gameWindow);
  if (!client) return false;
  const Point corner{client->left - windowRect.left, client->top - windowRect.top};
  if (corner != clientCorner) return false;
  if (*client != clientOnScreen) {
    pageGrid = ResnappedPageGrid(pageGrid, EnclosedPageGrid(snapScale, *client, corner));
    clientOnScreen = *client;
  }
  clientWindow = windowRect;
  gridWindowSize = size;
  return true;
}

bool GameScreen::LocateAtScale(int w, int h) {
  if (resnapDue) {
    resnapDue = false;
    Resnap r = ResnapGrid();
    // Chromium draws the page at the new size a moment after the resize.
    for (int wait = 0; r == Resnap::kNotDrawn && wait < kResnapWaits; ++wait) {
      ActiveDesktop().SleepMs(kResnapWaitMs);
      Bitmap picture;
      SnapshotWindowRect(ActiveDesktop().WindowRect(gameWindow), picture);
      SetWindowSnapshot(std::move(picture));
      r = ResnapGrid();
    }
    if (r != Resnap::kDone) {
      const double scale = pageGrid.scale;
      ForgetScale();
      refindScale = scale;
    }
  }
  // After a page fit that left the scale to be found again, before scale 1
  // (the fitted page would pass for a page at 1).
  if (refindScale != 0) FindScale();
  if (pageGrid.IsUnscaled()) {
    const bool found = LocateInSnapshot(w, h);
    // Anchor 170 alone tells no screen, and a scaled board shows it too.
    if (anchorToldScreen || !scaleSearch) {
      missedPasses = 0;
      return found;
    }
    // Scale 1 gets a whole sweep before any other is tried, so a game at
    // its own size never waits for the finder; only the first scale is
    // tried at once, with the sweep's first pass, where the window holds the
    // whole page at it (a window too small for a page at 1.25 is never
    // searched at a scale before its sweep is over).
    ++missedPasses;
    const bool early = missedPasses == 1 && scalesTried == 0 && FirstScaleFits();
    if ((missedPasses < kSweepPasses && !early) || !FindScale()) return found;
  }
  devicePicture = std::make_shared<const Bitmap>(std::move(WindowSnapshot()));
  // The page is rebuilt only where the pass reads it: a located pass reads
  // a few small regions, a small share of the page.
  const Size page = PageSizeIn(pageGrid, devicePicture->Dimensions());
  SetRebuiltWindowSnapshot(devicePicture, pageGrid, page);
  if (LocateInSnapshot(std::max(0, page.width - 1), std::max(0, page.height - 1))) {
    missedPasses = 0;
    return true;
  }
  // A whole sweep of the page finds no game: it may no longer be shown at
  // this scale.
  if (++missedPasses >= kSweepPasses) ForgetScale();
  return false;
}

bool GameScreen::FindScale() {
  // One scale per pass, the desktop's own first; after a round of them,
  // scale 1 has another sweep to itself. A scale a page fit left to be
  // found again is tried alone, once.
  double scale = refindScale;
  refindScale = 0;
  if (scale == 0) {
    const std::vector<double> order = ScaleOrder();
    if (static_cast<size_t>(scalesTried) >= order.size()) {
      scalesTried = 0;
      missedPasses = 0;
      return false;
    }
    scale = order[static_cast<size_t>(scalesTried++)];
  }
  const Bitmap& picture = WindowSnapshot();
  const std::optional<Rect> client = ActiveDesktop().ClientRect(gameWindow);
  const std::optional<Rect> outer = ActiveDesktop().WindowRect(gameWindow);
  std::optional<ClientPlace> place;
  if (client && outer) {
    place = ClientPlace{{client->left - outer->left, client->top - outer->top, client->right - outer->left,
                         client->bottom - outer->top},
                        *client};
  }
  const std::optional<FoundScale> f = FindPageScale(picture, std::span(&scale, 1), place);
  if (!f) return false;
  pageGrid = f->grid;
  snapArea = f->contentArea;
  clientOnScreen = f->clientOnScreen;
  if (place) {
    clientCorner = {place->inPicture.left, place->inPicture.top};
    clientWindow = *outer;
  }
  // The page lies inside the client area: a window manager's frame below it
  // (Openbox's handle under Firefox) is no border of the browser's, though
  // its colours may pass for one.
  if (!snapArea.IsEmpty() && client && outer) {
    snapArea.left = std::max(snapArea.left, client->left - outer->left);
    snapArea.top = std::max(snapArea.top, client->top - outer->top);
    snapArea.right = std::min(snapArea.right, client->right - outer->left);
    snapArea.bottom = std::min(snapArea.bottom, client->bottom - outer->top);
  }
  snapScale = clientOnScreen.IsEmpty() ? f->nominalScale : scale;
  gridWindowSize = {picture.Width() - 1, picture.Height() - 1};
  missedPasses = 0;
  scalesTried = 0;
  // The first search of the rebuilt page looks where the finder saw the
  // anchor.
  const Anchor* anchor = AnchorOf(f->anchorImage);
  const Point offset = anchor ? anchor->originOffset : Point{};
  anchorPoint = Point{f->pageOrigin.x - offset.x, f->pageOrigin.y - offset.y};
  screenMode = f->mode;
  located = true;
  anchorNarrows = true;
  return true;
}

std::vector<double> GameScreen::ScaleOrder() const {
  const Bitmap& picture = WindowSnapshot();
  return ScalesToTry({picture.Width() - 1, picture.Height() - 1}, {kPageWidth, kPageHeight}, desktopScale);
}

bool GameScreen::FirstScaleFits() const {
  const Bitmap& picture = WindowSnapshot();
  const std::vector<double> order = ScaleOrder();
  return !order.empty() &&
         HoldsPageAt({picture.Width() - 1, picture.Height() - 1}, {kPageWidth, kPageHeight}, order.front());
}

void GameScreen::ForgetScale() {
  // The mode was read from the page at the scale; at scale 1 it would let
  // anchor 170 of a scaled board narrow the search and pass for a board.
  if (!pageGrid.IsUnscaled()) screenMode = ModeNone;
  pageGrid = PageGrid{};
  snapArea = Rect{};
  clientOnScreen = Rect{};
  snapScale = 0;
  resnapDue = false;
  devicePicture.reset();
  missedPasses = 0;
  scalesTried = 0;
  refindScale = 0;
}

void GameScreen::SetDesktopScale(double scale) { desktopScale = scale > 1.0 && scale <= 2.0 ? scale : 0; }

Point GameScreen::ToWindow(Point page) const { return PageToPicture(pageGrid, page); }

Rect GameScreen::ToWindow(const Rect& page) const { return PageToPicture(pageGrid, page); }

void GameScreen::LayoutRegions() {
  regions.fill(kUnsetRegion);
  const Point o = origin;
  regions[6] = Around(o, -21, 481, 151, 533);
  regions[7] = Around(o, -228, 137, -59, 183);
  regions[8] = Around(o, -553, 290, -235, 511);
  regions[9] = Around(o, -609, -60, -183, 183);
  regions[10] = Around(o, -275, 317, -106, 364);
  regions[11] = Around(o, -337, 172, -195, 218);
  regions[12] = Around(o, 145, 61, 232, 88);
  regions[13] = Around(o, 103, -6, 273, 25);
  regions[14] = Around(o, -70, -29, 138, 66);
  regions[15] = Around(o, -31, -328, 39, -278);
  regions[17] = Around(o, -388, 3, -253, 50);
  regions[18] = Around(o, -195, 2, -106, 18);
  regions[19] = Around(o, -388, 3, -253, 50);
  regions[20] = Around(o, 289, 39, 302, 68);
}

bool GameScreen::ShowsWhole(const Rect& region) const {
  const Size screen = ActiveDesktop().ScreenSize();
  const Rect shown{std::max(0, -windowRect.left), std::max(0, -windowRect.top),
                   std::min(windowRect.Width(), screen.width - windowRect.left),
                   std::min(windowRect.Height(), screen.height - windowRect.top)};
  return region.left >= shown.left && region.top >= shown.top && region.right <= shown.right &&
         region.bottom <= shown.bottom;
}

bool GameScreen::AnchorStillInPlace() {
  if (anchorPatch.IsEmpty()) return true;
  Desktop& d = ActiveDesktop();
  const Rect& r = anchorPatchRect;
  Bitmap now;
  if (!CaptureRegion(
          d.DesktopWindow(),
          Rect{windowRect.left + r.left, windowRect.top + r.top, windowRect.left + r.right, windowRect.top + r.bottom},
          now)) {
    return true;
  }
  ScopedMatchTolerance tolerance(kPatchTolerance);
  Point unused;
  return FindImageFuzzy(now, anchorPatch, unused, kPatchChangePercent);
}

bool GameScreen::IsLocated() const { return gameWindow != kNoWindow && origin.x != 0 && origin.y != 0; }

bool GameScreen::HasGameWindow() const { return gameWindow != kNoWindow; }

bool GameScreen::IsGameForeground() const { return IsLocated() && ActiveDesktop().ForegroundWindow() == gameWindow; }

void GameScreen::BringGameToFront() {
  if (gameWindow != kNoWindow) ActiveDesktop().SetForegroundWindow(gameWindow);
}

Rect GameScreen::Region(int position) const {
  if (position < 0 || position >= kRegionCount) return kUnsetRegion;
  return regions[static_cast<size_t>(position)];
}

bool GameScreen::FindPair(const ElementSearch& e, Point& found, std::optional<int> fuzzyPercent) {
  const Rect area = regions[static_cast<size_t>(e.position)];
  const int fuzzy = fuzzyPercent.value_or(e.fuzzyPercent);
  return FindIn(area, e.first, e.tolerance, fuzzy, found) || FindIn(area, e.second, e.tolerance, fuzzy, found);
}

ScreenState GameScreen::ReadScreenState() {
  // The button's state at the pass is the one its picture was taken under.
  if (!Locate()) return BlankScreenState();
  if (primaryHeldAtPass) return keptState;

  ScreenState state = BlankScreenState();
  auto mark = [&state](int position, bool present) {
    if (present) state[static_cast<size_t>(position)] = 'X';
  };
  Point found;
  switch (screenMode) {
    case ModeResults:
      mark(6, FindPair(kLimeButtonSearch, found));
      regions[14] = regions[10];
      mark(14, FindPair(kPlayAgainSearch, found));
      break;
    case ModeBoard: ReadBoard(state); break;
    case ModePage:
      if (FindPair(kContinueSearch, found)) {
        mark(8, true);
        regions[8] = Around(found, -70, -15, 70, 15);
        elementPictures[8] = CTransBmp();
      }
      if (FindPair(kContinueGameSearch, found)) {
        mark(9, true);
        // CONTINUE GAME sits left of the button's middle.
        regions[9] = Around(found, -90, -15, 50, 15);
        elementPictures[9] = CTransBmp();
      } else if (FindPair(kBackToGameSearch, found)) {
        mark(9, true);
        regions[9] = Around(found, -70, -15, 70, 15);
        elementPictures[9] = CTransBmp();
      }
      break;
    case ModeCloseCross: mark(7, FindPair(kCloseCaptionSearch, found)); break;
    case ModeWoodCorner: mark(11, FindPair(kGreenButtonSearch, found)); break;
    default: break;
  }

  for (int i = 0; i < kRegionCount; ++i) {
    CTransBmp& slot = elementPictures[static_cast<size_t>(i)];
    if (state[static_cast<size_t>(i)] != 'X' || !slot.IsEmpty()) continue;
    Bitmap picture;
    CaptureRegion(gameWindow, regions[static_cast<size_t>(i)], picture);
    slot.Attach(std::move(picture));
  }
  keptState = state;
  return state;
}

void GameScreen::ReadBoard(ScreenState& state) {
  for (int i = 0; i < kTileCount; ++i) {
    regions[static_cast<size_t>(i)] = TileClickRect(origin, i);
    // Read as ReadText would, unless the tile shows what it showed when
    // last read.
    TileReading& last = tileReadings[static_cast<size_t>(i)];
    const Rect read = TileTextRect(origin, i);
    const Bitmap* held = ReadingRegion(gameWindow, read);
    Bitmap picture;
    if (!held) CaptureRegion(gameWindow, read, picture);
    const Bitmap& shown = held ? *held : picture;
    if (last.picture.IsEmpty() || !(shown == last.picture)) {
      recog.Setup(gameWindow, kLetterFont);
      last.text = ReadTileText(recog, shown);
      last.picture = held ? held->Clone() : std::move(picture);
    }
    state[static_cast<size_t>(i)] = TileLetter(last.text);
  }
  Point found;
  const bool finished = FindPair(kWordFinishedSearch, found);
  if (finished) state[17] = 'X';
  const int nextRoundPercent = !pageGrid.IsUnscaled() || pageRebuilt ? kNextRoundScaledPercent : 0;
  if (!finished && FindPair(kNextRoundSearch, found, nextRoundPercent)) state[19] = 'X';
  if (FindPair(kPatchSearch, found)) state[18] = 'X';
  if (CountColourInRegion(gameWindow, kWhite, regions[15], 10) > 250) state[15] = 'X';
  goldMarkerCount = settings->goldwordsonly ? CountGoldMarkers() : 0;
}

int GameScreen::CountGoldMarkers() {
  Bitmap scratch;
  CaptureRegion(gameWindow, Around(origin, -698, -377, 60, -250), scratch);
  ScopedMatchTolerance tolerance(25);
  // Each marker found is outlined so the next search finds the next one. A
  // marker whose outline does not spoil the match would be found again at
  // the same place; counting stops there instead of looping for ever.
  std::set<std::pair<int, int>> seen;
  int count = 0;
  Point at;
  while (FindResourceImage(scratch, kGoldMarkerImage, at)) {
    if (!seen.insert({at.x, at.y}).second) break;
    ++count;
    MarkRectInBitmap(scratch, Rect{at.x - 1, at.y - 1, at.x + 1, at.y + 1});
  }
  return count;
}

bool GameScreen::ClickRegions(const ActionList& actions) {
  if (!IsLocated() || IsMouseButtonDown(false)) return true;
  for (const int32_t p : actions) {
    const bool singleWord = flags->singleWord.load();
    if (!flags->playing.load()) break;
    if (p == kPlayAgainPosition && !settings->AlwaysPlayAgain) {
      if (!singleWord) break;
    } else if (!singleWord && !IsGameForeground()) {
      break;
    }
    if (p < 0 || p >= kRegionCount) continue;
    if (p == kPlayAgainPosition && !singleWord) WaitPumping(2000);
    // The regions belong to the window as the last locate pass saw it; once
    // it has closed, moved or changed size they may lie over anything.
    if (ActiveDesktop().WindowRect(gameWindow) != std::optional<Rect>(windowRect)) break;
    // An element beyond the window's edge or the screen's is not shown: the
    // browser window is too small for the game, and a press there would
    // land on some other window or on nothing.
    const Rect target = ToWindow(regions[static_cast<size_t>(p)]);
    if (!ShowsWhole(target)) {
      pageTooSmall = true;
      break;
    }
    pageTooSmall = false;
    // A browser may show the old screen for a moment after its page has
    // moved on (Firefox repaints late on a busy machine): a screen button
    // just pressed is not pressed again at once, or the second press would
    // land on whatever the next screen shows there.
    const bool button = IsScreenButton(p);
    if (button && p == lastButton && ActiveDesktop().TickCount() - lastButtonTick < kButtonRepeatMs) break;
    // The game must still lie where this step read it.
    if (!AnchorStillInPlace()) break;
    // The user has pressed the button since the step began (to hold it and
    // stop play, or to drag): a press of ours would pull the pointer from
    // under the hold, and where the hold shares our XTest pointer, as a
    // scripted one does, our release would end it.
    if (IsMouseButtonDown(false)) break;
    ClickInRect(gameWindow, PageToPress(pageGrid, regions[static_cast<size_t>(p)]), 0, true, false, 20, 0, 8);
    lastButton = button ? p : -1;
    lastButtonMode = screenMode;
    lastButtonTick = ActiveDesktop().TickCount();
    if (p == kWordFinishedPosition && !singleWord) WaitPumping(600);
  }
  return true;
}

ClickCover GameScreen::CoverOf(const ActionList& actions) {
  if (gameWindow == kNoWindow) return ClickCover{};
  std::vector<Rect> targets;
  for (const int32_t p : actions) {
    if (p >= 0 && p < kRegionCount) targets.push_back(ToWindow(regions[static_cast<size_t>(p)]));
  }
  std::vector<Rect> elements;
  for (const Rect& r : regions) elements.push_back(ToWindow(r));
  return FindClickCover(gameWindow, targets, elements);
}

ClickCover GameScreen::WindowCover() {
  if (gameWindow == kNoWindow) return ClickCover{};
  const std::optional<Rect> r = ActiveDesktop().WindowRect(gameWindow);
  if (!r) return ClickCover{};
  return FindClickCover(gameWindow, {Rect{0, 0, r->Width(), r->Height()}});
}

bool GameScreen::RestoreMinimisedGame() {
  Desktop& d = ActiveDesktop();
  if (locatedWindow == kNoWindow || !d.IsWindow(locatedWindow) || !d.IsMinimised(locatedWindow)) return false;
  d.SetForegroundWindow(locatedWindow);
  return true;
}

int GameScreen::ReadNumber(const Rect& field) {
  recog.Setup(gameWindow, kDigitFont);
  return TextRecog::ParseNumber(recog.ReadText(field, kWhite, kBlack, false, 25, 1, true, false));
}

int GameScreen::ReadScore() { return ReadNumber(Around(origin, -184, -169, -107, -151)); }

int GameScreen::ReadTokens() { return ReadNumber(Around(origin, -181, -147, -108, -124)); }

}  // namespace vz
