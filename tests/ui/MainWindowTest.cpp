#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/CBaseTemplateDlg.h"
#include "app/ui/ZindyDisplay.h"
#include "app/ui/contextList.h"
#include "image/PictureFile.h"
#include "image/ResourceBitmap.h"
#include "platform/CConfig.h"
#include "screen/GameScreen.h"
#include "tests/support/FakeDesktopFixture.h"
#include "tests/support/ProgramTitle.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

// The main window on a fake desktop, with its settings file in a private
// folder. Timers never fire: the tests call the handlers.
class MainWindowTest : public FakeDesktopFixture {
 protected:
  void SetUp() override { UiApp(); }

  // The ini file must be on disk before the constructor runs. Each call overwrites it, so the
  // cases of one loop do not inherit each other's keys, although they share settings_. The default
  // DPI sum 192 is 96 + 96, the size drawn unscaled, which the fixed pixel positions in the tests
  // rely on.
  std::unique_ptr<CBaseTemplateDlg> Open(const std::string& ini = "", int dpiSum = 192) {
    WriteFile(Ini(), ini);
    DialogOptions options;
    options.settingsFile = Ini();
    options.settings = &settings_;
    options.dpiSum = dpiSum;
    options.playStartupSound = false;
    return std::make_unique<CBaseTemplateDlg>(options);
  }

  std::filesystem::path Ini() const { return dir_ / "Karvo.ini"; }
  // Reads through a new CConfig, so the answer comes from the file and not from settings_. The
  // colon belongs to the key: the line "AlphaList:=1" is asked for as "AlphaList:". The handlers
  // store 0 or 1, so -1 cannot be mistaken for either.
  int IniValue(const char* key) const { return CConfig(Ini()).GetInt("AUTO-PLAY", key, -1); }

  // Index -1 appends, so the list starts in the order of the vector.
  static void Fill(CBaseTemplateDlg& d, const std::vector<std::string>& words) {
    for (const std::string& w : words) d.WordList()->Insert(-1, w);
  }
  static std::vector<std::string> Items(CBaseTemplateDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.WordList()->Count(); ++i) out.push_back(d.WordList()->Text(i));
    return out;
  }
  // Left to right: Alpha, Length, Random. The dashes around a caption mark the order in force.
  static std::vector<std::string> Captions(CBaseTemplateDlg& d) {
    return {d.OrderButton(1017)->text().toStdString(), d.OrderButton(1018)->text().toStdString(),
            d.OrderButton(1019)->text().toStdString()};
  }

  TempDir dir_;
  // Given to the dialog by address, so tests can see here what it loaded or changed. As a fixture
  // member it outlives the dialogs, which are locals of the test bodies.
  Settings settings_;
};

TEST_F(MainWindowTest, StartUpAppliesSettingsCaptionsPanesAndTimers) {
  // clang-format off
  const struct {
    const char* ini;
    std::vector<std::string> captions;
    bool topmost;
  } cases[] = {
      {"", {"- Alpha -", "Length", "Random"}, true},
      {"[AUTO-PLAY]\nRandList:=1\nAlphaList:=1\n[GENERAL]\nAlwaysOnTop:=0\n",
       {"Alpha", "Length", "- Random -"}, false},
      {"[AUTO-PLAY]\nAlphaList:=0\nLenList:=1\n", {"Alpha", "- Length -", "Random"}, true},
      {"[AUTO-PLAY]\nAlphaList:=0\n", {"Alpha", "Length", "Random"}, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    auto d = Open(c.ini);
    EXPECT_EQ(d->windowTitle().toStdString(), MainWindowTitle());
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(bool(d->windowFlags() & Qt::WindowStaysOnTopHint), c.topmost);
    EXPECT_EQ(Captions(*d), c.captions);
    EXPECT_EQ(d->StatusText(2), "Games: 0");
    EXPECT_EQ(d->TimerInterval(104), 500);
    EXPECT_EQ(d->TimerInterval(108), 60000);
    EXPECT_EQ(d->TrayIcon()->toolTip(), "Vexle Zindy");
    EXPECT_FALSE(d->TrayIcon()->isVisible());
    ASSERT_EQ(d->TrayMenu()->actions().size(), 3);
    EXPECT_EQ(d->TrayMenu()->actions()[0]->text(), "Restore");
    EXPECT_EQ(d->TrayMenu()->actions()[2]->text(), "Exit");
  }
}

TEST_F(MainWindowTest, StatusPanesDrawInTheirColoursAndPane5IsRefused) {
  auto d = Open();
  EXPECT_FALSE(d->SetStatusText(5, QStringLiteral("x"), true));
  EXPECT_FALSE(d->SetStatusText(-1, QStringLiteral("x"), true));
  EXPECT_EQ(d->StatusText(5), QString());
  // Taken before the test writes its texts, as the baseline for the clipping check.
  const QImage before = d->Client()->grab().toImage();

  ASSERT_TRUE(d->SetStatusText(0, QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"), true));
  ASSERT_TRUE(d->SetStatusText(2, QStringLiteral("MMMM"), true));
  const QImage after = d->Client()->grab().toImage();
  auto count = [&](QRect r, QRgb colour) {
    // Counts exact matches only, so blended edge pixels of the glyphs are left out. The mask drops
    // alpha, and QRect's bottom() and right() are the last pixels inside, hence the <= in both
    // loops.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += (after.pixel(x, y) & 0xFFFFFF) == colour;
    return n;
  };
  EXPECT_GT(count(d->PaneRect(0), 0xFFFFFF), 10) << "pane 0 is white";
  EXPECT_GT(count(d->PaneRect(2), 0x000000), 10) << "pane 2 is black";
  // The long text is clipped to its pane: nothing changes right of it.
  const QRect pane0 = d->PaneRect(0);
  // Compares the nine columns from right() + 1 to right() + 9 over the full height of the pane.
  for (int y = pane0.top(); y <= pane0.bottom(); ++y) {
    for (int x = pane0.right() + 1; x < pane0.right() + 10; ++x) {
      ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    }
  }
}

TEST_F(MainWindowTest, WhilePlayingHintButtonsAreDisabledAndDrawnSo) {
  auto d = Open();
  d->UpdateAutoPlayButton(true);
  EXPECT_EQ(d->AutoPlayButton()->BitmapIds(), (std::array<int, 4>{153, 154, 155, 159}));
  // Pairs each button with the bitmap of its disabled look, so that Qt's enabled state, the look
  // and the picture drawn are checked together.
  for (auto [button, disabledId] : {std::pair{d->ShowHintButton(), 163}, std::pair{d->PlayHintButton(), 162}}) {
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->CurrentLook(), CBitmapBtn::Look::kDisabled);
    EXPECT_EQ(button->CurrentBitmap(), LoadResourceBitmap(disabledId));
  }
  d->UpdateAutoPlayButton(false);
  EXPECT_EQ(d->AutoPlayButton()->BitmapIds(), (std::array<int, 4>{150, 151, 152, 164}));
  EXPECT_TRUE(d->ShowHintButton()->isEnabled());
  EXPECT_TRUE(d->PlayHintButton()->isEnabled());

  // Stopping while collapsed leaves Show Hint off.
  d->OnCollapse();
  // Collapsing has itself turned Show Hint off, so the end of play must give back Play Hint alone.
  d->UpdateAutoPlayButton(true);
  d->UpdateAutoPlayButton(false);
  EXPECT_FALSE(d->ShowHintButton()->isEnabled());
  EXPECT_TRUE(d->PlayHintButton()->isEnabled());
}

TEST_F(MainWindowTest, CollapseHidesTheUpperPartAndExpandRestoresIt) {
  auto d = Open();
  // isVisible() is true only for children of a window that has been shown, so the visibility
  // checks need this.
  d->show();
  const QSize size = d->size();
  const QRect autoPlay = d->AutoPlayButton()->geometry();
  EXPECT_EQ(autoPlay, QRect(118, 235, 101, 31));

  d->OnCollapse();
  EXPECT_FALSE(d->Expanded());
  // The window loses 232 pixels of height and the buttons that stay move up by the same amount:
  // AutoPlay goes from y 235 to y 3, in line with Show Hint.
  EXPECT_EQ(d->size(), QSize(size.width(), size.height() - 232));
  EXPECT_EQ(d->AutoPlayButton()->geometry(), autoPlay.translated(0, -232));
  EXPECT_EQ(d->ShowHintButton()->geometry().topLeft(), QPoint(8, 3));
  EXPECT_FALSE(d->Display()->isVisible());
  EXPECT_FALSE(d->OrderButton(1017)->isVisible());
  EXPECT_FALSE(d->ShowHintButton()->isEnabled());
  EXPECT_EQ(d->CollapseButton()->text(), "Expand");
  EXPECT_EQ(d->CollapseButton()->BitmapIds(), (std::array<int, 4>{141, 142, 143, 161}));

  // Expanding while AutoPlay runs keeps Show Hint off.
  d->Cycle().Flags().playing.store(true);
  // The same handler toggles back. The playing flag was set directly, so no bot run is started.
  d->OnCollapse();
  EXPECT_TRUE(d->Expanded());
  EXPECT_EQ(d->size(), size);
  EXPECT_EQ(d->AutoPlayButton()->geometry(), autoPlay);
  EXPECT_TRUE(d->Display()->isVisible());
  EXPECT_TRUE(d->OrderButton(1019)->isVisible());
  EXPECT_FALSE(d->ShowHintButton()->isEnabled());
  EXPECT_EQ(d->CollapseButton()->text(), "Collapse");
  EXPECT_EQ(d->CollapseButton()->BitmapIds(), (std::array<int, 4>{138, 139, 140, 160}));
  d->Cycle().Flags().playing.store(false);
}

TEST_F(MainWindowTest, OrderStripSitsDirectlyAboveTheList) {
  auto d = Open();
  const QRect list = d->WordList()->geometry();
  EXPECT_EQ(list, QRect(8, 102, 211, 75));
  const QRect a = d->OrderButton(1017)->geometry();
  const QRect r = d->OrderButton(1019)->geometry();
  // QRect's bottom() and right() are the last pixels inside, so a neighbour that touches starts
  // one further on.
  EXPECT_EQ(a.bottom() + 1, list.top());
  EXPECT_EQ(a.left(), list.left());
  EXPECT_EQ(d->OrderButton(1018)->geometry().left(), a.right() + 1);
  // left() + width() is the first pixel past the strip, here 8 + 211 = 219, the same as for the
  // list.
  EXPECT_EQ(r.left() + r.width(), list.left() + 211);
}

TEST_F(MainWindowTest, AlphaTwiceFlipsTheDirectionAndStoresIt) {
  auto d = Open();
  const std::vector<std::string> words = {"tea", "rate", "ate", "tear", "eat"};
  Fill(*d, words);
  std::vector<std::string> az = words;
  std::sort(az.begin(), az.end());
  const std::vector<std::string> za(az.rbegin(), az.rend());

  // The handler flips the stored direction first and then sorts. A_Ascend starts at 0, so the
  // first press stores 1 and gives z to a, and the second stores 0 and gives a to z. Despite its
  // name, 1 is the descending order.
  d->OnAlpha();
  EXPECT_EQ(Items(*d), za);
  EXPECT_EQ(IniValue("A_Ascend:"), 1);
  d->OnAlpha();
  EXPECT_EQ(Items(*d), az);
  EXPECT_EQ(IniValue("A_Ascend:"), 0);
  EXPECT_EQ(IniValue("AlphaList:"), 1);
  EXPECT_EQ(IniValue("LenList:"), 0);
  EXPECT_EQ(IniValue("RandList:"), 0);
  EXPECT_EQ(Captions(*d), (std::vector<std::string>{"- Alpha -", "Length", "Random"}));
}

TEST_F(MainWindowTest, LengthAfterAlphaKeepsEqualLengthsAToZAndTheAlphaDirection) {
  // A_Ascend 1 means z to a for Alpha, yet words of equal length must still come out a to z: stare
  // before tears, rate before tear. Sorting by length must also leave the stored 1 alone.
  auto d = Open("[AUTO-PLAY]\nA_Ascend:=1\n");
  Fill(*d, {"eat", "tears", "rate", "ate", "tear", "stare", "tea"});
  d->OnLength();  // L_Ascend 0 -> 1: longest first
  EXPECT_EQ(Items(*d), (std::vector<std::string>{"stare", "tears", "rate", "tear", "ate", "eat", "tea"}));
  EXPECT_TRUE(settings_.A_Ascend);
  EXPECT_EQ(IniValue("A_Ascend:"), 1);
  EXPECT_EQ(IniValue("L_Ascend:"), 1);
  EXPECT_EQ(IniValue("LenList:"), 1);
  EXPECT_EQ(IniValue("AlphaList:"), 0);
  EXPECT_EQ(Captions(*d), (std::vector<std::string>{"Alpha", "- Length -", "Random"}));
}

TEST_F(MainWindowTest, RandomKeepsTheWordsAndClearsTheSelection) {
  auto d = Open();
  Fill(*d, {"ate", "eat", "tea", "rate", "tear"});
  d->WordList()->Select(2);
  d->OnRandom();
  // A shuffle may give any order, even the one it began with, so the test sorts the result and
  // checks only that no word was lost or doubled.
  std::vector<std::string> items = Items(*d);
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"ate", "eat", "rate", "tea", "tear"}));
  EXPECT_EQ(d->WordList()->Selected(), -1);
  EXPECT_EQ(IniValue("RandList:"), 1);
  EXPECT_EQ(Captions(*d), (std::vector<std::string>{"Alpha", "Length", "- Random -"}));
}

// An order pressed during a finder run changes the choice but not the list. Two Alpha presses take
// the direction from 0 to 1 and back, which leaves a to z. Alpha followed by Length ends as
// Length, longest first: rate and tear, then ate, eat and tea.
TEST_F(MainWindowTest, OrderChosenWhileTheFinderRunsAppliesWhenItEnds) {
  const std::vector<std::string> az = {"ate", "eat", "rate", "tea", "tear"};
  // clang-format off
  const struct {
    const char* name;
    std::vector<void (CBaseTemplateDlg::*)()> presses;
    std::vector<std::string> expected;
  } cases[] = {
      {"alpha reverses", {&CBaseTemplateDlg::OnAlpha}, {"tear", "tea", "rate", "eat", "ate"}},
      {"alpha twice is a to z again", {&CBaseTemplateDlg::OnAlpha, &CBaseTemplateDlg::OnAlpha}, az},
      {"the latest choice wins", {&CBaseTemplateDlg::OnAlpha, &CBaseTemplateDlg::OnLength},
       {"rate", "tear", "ate", "eat", "tea"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog on an empty ini starts each case from direction 0; a flip left over from the
    // case before would reverse what is expected.
    auto d = Open();
    Fill(*d, az);
    // No run is really going; the flag alone makes the handlers hold back.
    d->WordEngine().finderBusy.store(true);
    for (auto press : c.presses) ((*d).*press)();
    EXPECT_EQ(Items(*d), az) << "the finder's list is left alone while it runs";
    d->WordEngine().finderBusy.store(false);
    // The flag must be cleared first, as this step stands for the first one after a run. The wait
    // that follows keeps Items from reading the list while a run may still be changing it.
    d->WordEngine().Decide(BlankScreenState());
    EXPECT_TRUE(d->WordEngine().WaitForFinder(std::chrono::seconds(10)));
    EXPECT_EQ(Items(*d), c.expected) << "applied at the first step after the run";
  }
}

// Sends a right-click to the list and reports whether a menu opened (and
// closes it again).
bool RightClick(contextList* list, QPoint at) {
  bool opened = false;
  QTimer::singleShot(50, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      opened = true;
      popup->close();
    }
  });
  // Sent to the viewport, since the point is in viewport coordinates, the same ones that
  // visualItemRect returns.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
  QApplication::sendEvent(list->viewport(), &event);
  QApplication::processEvents();
  return opened;
}

TEST_F(MainWindowTest, RightClickOffersTheMenuOnlyOverAWord) {
  auto d = Open();
  d->show();
  Fill(*d, {"ate", "eat"});
  d->WordList()->Select(0);
  const QRect second = d->WordList()->visualItemRect(d->WordList()->item(1));

  // Eight pixels under the second and last row no item lies at the point, so neither the menu nor
  // the selection may react.
  EXPECT_FALSE(RightClick(d->WordList(), QPoint(second.center().x(), second.bottom() + 8)));
  EXPECT_EQ(d->WordList()->Selected(), 0) << "below the last word nothing changes";

  EXPECT_TRUE(RightClick(d->WordList(), second.center()));
  EXPECT_EQ(d->WordList()->Selected(), 1);
}

TEST_F(MainWindowTest, RemoveWordRewritesTheDictionaryAndSelectsTheSameIndex) {
  const auto dictionary = dir_ / "words.dat";
  WriteFile(dictionary, "ate\r\neat\r\ntea\r\n");
  auto d = Open("[GENERAL]\nDictionary:=" + dictionary.string() + "\n");
  // Loaded by hand, because opening the dialog does not do it; the "store not loaded" case of the
  // next test depends on that.
  ASSERT_TRUE(d->Store().LoadDictionary());
  Fill(*d, {"ate", "eat", "tea"});

  // Not while a finder run may read the store.
  d->WordList()->Select(2);
  d->WordEngine().finderBusy.store(true);
  // Refused while the flag is set, and row 2 stays selected, so the next call acts on that same
  // row.
  d->OnRemoveWord();
  d->WordEngine().finderBusy.store(false);
  EXPECT_EQ(d->WordList()->Count(), 3);

  d->OnRemoveWord();  // the last word: no item is left at its index
  EXPECT_EQ(Items(*d), (std::vector<std::string>{"ate", "eat"}));
  EXPECT_EQ(d->WordList()->Selected(), -1);
  EXPECT_EQ(ReadFile(dictionary), "ate\r\neat\r\n");

  d->OnRemoveWord();  // no selection: nothing
  EXPECT_EQ(d->WordList()->Count(), 2);

  d->WordList()->Select(0);
  d->OnRemoveWord();
  // Removing row 0 moves "eat" up into index 0, and the selection stays on that index.
  EXPECT_EQ(Items(*d), (std::vector<std::string>{"eat"}));
  EXPECT_EQ(d->WordList()->Selected(), 0);
}

TEST_F(MainWindowTest, RemoveWordThatRemovesNothingKeepsTheRowAndSaysWhy) {
  const auto dictionary = dir_ / "words.dat";
  const std::string words = "ate\r\neat\r\nteakettle\r\n";
  // Each case leaves one reason for the refusal. "eat" is in the file and of a usable length, so
  // only the unloaded store stops it; "teakettle" is in the file but has nine letters; "tea" has a
  // usable length but is not in the file.
  const struct {
    const char* name;
    bool loaded;
    const char* word;
    const char* notice;
  } cases[] = {
      {"store not loaded", false, "eat", CBaseTemplateDlg::kRemoveNotLoaded},
      {"a gold word of another length", true, "teakettle", CBaseTemplateDlg::kRemoveWrongLength},
      {"a word the store no longer holds", true, "tea", CBaseTemplateDlg::kRemoveNotStored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dictionary, words);
    auto d = Open("[GENERAL]\nDictionary:=" + dictionary.string() + "\n");
    if (c.loaded) {
      ASSERT_TRUE(d->Store().LoadDictionary());
    }
    // The word sits between two others, so a removed row or a shifted selection would show.
    Fill(*d, {"ate", c.word, "zzz"});
    d->WordList()->Select(1);
    d->OnRemoveWord();
    EXPECT_EQ(Items(*d), (std::vector<std::string>{"ate", c.word, "zzz"}));
    EXPECT_EQ(d->WordList()->Selected(), 1);
    EXPECT_EQ(d->StatusText(0).toStdString(), c.notice);
    EXPECT_EQ(ReadFile(dictionary), words);
  }
}

// The game screen and the bot cycle read goldwordsonly and AlwaysPlayAgain
// from the window's own settings, even where the program-wide ones differ.
TEST_F(MainWindowTest, GameScreenReadsTheWindowsOwnSettings) {
  // A copy, because ProgramSettings() gives access to the shared object that is changed next; the
  // end of the test puts the copy back.
  const Settings programWide = ProgramSettings();
  ProgramSettings().goldwordsonly = false;
  ProgramSettings().AlwaysPlayAgain = true;
  // Both values are the opposite of the program-wide ones, so code that read the wrong object
  // would fail the checks below.
  auto d = Open("[GAME]\ngoldwordsonly=1\n[AUTO-PLAY]\nAlwaysPlayAgain:=0\n");
  ASSERT_TRUE(settings_.goldwordsonly);
  ASSERT_FALSE(settings_.AlwaysPlayAgain);
  GameScreen& screen = *d->Screen();
  std::vector<Point> clicks;
  const auto show = [&](const char* name) {
    PictureResult p = ReadPictureFile(std::filesystem::path(VZ_TEST_DATA_DIR) / "screens" / name);
    ASSERT_TRUE(p.Ok()) << p.Message();
    // The picture's size is read here, before the next statement moves the picture into the
    // window.
    FakeWindow w = BrowserWindow({0, 0, p.Value().Width() - 1, p.Value().Height() - 1}, "Word Vexle", "zindy-test");
    w.content = std::move(p.Value());
    w.onMouse = [&](Point at, MouseButton b, bool release) {
      if (b == MouseButton::kLeft && !release) clicks.push_back(at);
    };
    desktop.SetForegroundWindow(desktop.AddWindow(std::move(w)));
    for (int pass = 0; pass < 20; ++pass) screen.ReadScreenState();
  };

  show("board.png");
  EXPECT_EQ(screen.ScreenMode(), ModeBoard);
  EXPECT_EQ(screen.GoldMarkerCount(), 30) << "the gold markers are counted";

  // Closed first, so that the results picture is the only game window on the fake desktop.
  desktop.CloseWindow(screen.GameWindow());
  show("results.png");
  ASSERT_EQ(screen.ScreenMode(), ModeResults);
  // Set for the duration of the call, so that an idle bot cannot be the reason why no click
  // arrives.
  d->Cycle().Flags().playing = true;
  screen.ClickRegions({kPlayAgainPosition});
  d->Cycle().Flags().playing = false;
  EXPECT_TRUE(clicks.empty()) << "Play Again is not clicked";
  ProgramSettings() = programWide;
}

TEST_F(MainWindowTest, DefinitionOpensTheSelectedWordsSearchPage) {
  auto d = Open();
  std::vector<QUrl> opened;
  // Collects the addresses in place of opening a browser.
  d->SetUrlOpener([&](const QUrl& url) { opened.push_back(url); });
  Fill(*d, {"tea", "caf\xc3\xa9"});
  d->OnDefinition();
  EXPECT_TRUE(opened.empty()) << "nothing without a selection";
  d->WordList()->Select(1);
  d->OnDefinition();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].path(), "/search");
  // The word is UTF-8 in the list, and its last letter, the bytes C3 A9, must appear
  // percent-encoded in the query.
  EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded).toStdString(), "https://www.dictionary.com/search?q=caf%C3%A9");
  // Goes through the same opener, so its address is the last one collected. Only the end of the
  // path is compared, as the front depends on where the program is installed.
  d->OnRoom();
  // The practice game installed next to the program.
  EXPECT_TRUE(opened.back().path().endsWith("/games/wordvexle_h5/index.html"))
      << opened.back().toString().toStdString();
}

}  // namespace
}  // namespace vz::test
