#include "app/BotCycle.h"

#include <algorithm>
#include <cstdio>

#include "app/StatusText.h"
#include "app/WindowPlacement.h"
#include "facts/BugReportWindow.h"
#include "input/Input.h"
#include "platform/Desktop.h"
#include "platform/WindowHelpers.h"

namespace vz {

namespace {

constexpr uint32_t kWatchMs = 500;
constexpr uint32_t kFirstPlayTickMs = 500;
constexpr uint32_t kClockTickMs = 1000;
constexpr uint32_t kClockPermissionMs = 60000;
constexpr uint32_t kKeepInFrontMs = 500;
constexpr uint32_t kForegroundGraceMs = 3000;
constexpr uint32_t kFinderPollMs = 20;
constexpr int kTickFactor = 250;
// The first tick after a finder wait comes a little later than a normal one.
constexpr int kAfterFinderFactor = 301;
constexpr int kCursorLiftPixels = 25;

bool ShowsResults(const ScreenState& state) {
  return state.size() > kPlayAgainPosition && state[kPlayAgainPosition] == 'X';
}

}  // namespace

BotCycle::BotCycle(CycleHost& host, CycleGame& game, Engine& engine, const DictionaryStore& store, Settings& settings,
                   RunOptions options, WallClock wallClock)
    : host_(host),
      game_(game),
      engine_(engine),
      store_(store),
      settings_(settings),
      options_(options),
      wallClock_(wallClock ? std::move(wallClock) : WallClock([] { return std::chrono::system_clock::now(); })) {}

void BotCycle::Start() {
  clockShown_ = false;
  stepReady_ = true;
  host_.SetStatusText(kPaneGames, stats_.GamesText());
  host_.SetStatusText(kPaneScores, stats_.ScoresText());
  host_.SetTimer(kTimerWatch, kWatchMs);
  host_.SetTimer(kTimerClockPermission, kClockPermissionMs);
  if (options_.minutes > 0) {
    host_.SetTimer(kTimerRunLimit, static_cast<uint32_t>(options_.minutes) * 60000u);
  }
}

bool BotCycle::OnTimer(int id) {
  switch (id) {
    case kTimerWatch: WatchTick(); return true;
    case kTimerPlayTick: PlayTick(); return true;
    case kTimerPlayTimeLimit: PlayTimeLimitReached(); return true;
    case kTimerElapsedClock: ElapsedClockTick(); return true;
    case kTimerClockPermission:
      host_.KillTimer(kTimerClockPermission);
      clockShown_ = true;
      return true;
    case kTimerKeepInFront: KeepInFront(); return true;
    case kTimerHintFinderWait: HintFinderWait(); return true;
    case kTimerPlayFinderWait: PlayFinderWait(); return true;
    case kTimerRunLimit: RunLimitReached(); return true;
    default: return false;
  }
}

bool BotCycle::BugReportWindowOpen() {
  Desktop& desktop = ActiveDesktop();
  for (WindowId w : desktop.TopLevelWindows()) {
    if (desktop.ClassName(w) == kBugReportWindowClass && desktop.Title(w) == kBugReportTitle) return true;
  }
  return false;
}

void BotCycle::WatchTick() {
  host_.KillTimer(kTimerWatch);
  if (!BugReportWindowOpen()) {
    if (game_.IsLocated() || game_.Locate()) {
      if (options_.autoplay && !autoplayStarted_) {
        autoplayStarted_ = true;
        if (!playing()) ToggleAutoPlay();
      }
      if (!playing()) ClearNewlyArrivedGame();
      MonitorStep();
      if (game_.PageTooSmall()) ShowNotice(kPageTooSmallText);
    } else {
      idleGameRect_ = Rect{};
      // A hint may load the dictionary even without a located game, and the
      // status line then tells of it. Only a hint loads it while AutoPlay is
      // off, so "not loaded" alone says nothing and the game's absence shows.
      std::string text;
      if (!store_.dictionaryLoaded.load()) {
        ObserveGame();
        text = DictionaryStatusText(store_.dictionaryMissing.load(), engine_.finderBusy.load(),
                                    store_.dictionaryLoaded.load());
      }
      if (!text.empty()) {
        SetStatusLine(text);
      } else if (!game_.HasGameWindow()) {
        SetStatusLine(kGameNotFoundText);
      } else if (!game_.IsLocated()) {
        SetStatusLine(SearchStatusText(game_.ZoomResetPending()));
      }
    }
  }
  // Without its display the program can neither see nor click the game.
  if (ActiveDesktop().ConnectionLost()) {
    displayLost_ = true;
    EndRun();
  }
  // The status line may have ended the run; a closing window watches no more.
  if (!exitRequested_) host_.SetTimer(kTimerWatch, kWatchMs);
}

void BotCycle::ShowNotice(const std::string& text) {
  notice_ = text;
  noticeSince_ = ActiveDesktop().TickCount();
  host_.SetStatusText(kPaneStatus, notice_);
}

void BotCycle::SetStatusLine(const std::string& text) {
  if (!notice_.empty() && ActiveDesktop().TickCount() - noticeSince_ < kNoticeMs) return;
  notice_.clear();
  host_.SetStatusText(kPaneStatus, text);
}

ActionList BotCycle::Decide(const ScreenState& state) {
  engine_.SetGoldMarkerCount(game_.GoldMarkerCount());
  return engine_.Decide(state);
}

void BotCycle::ObserveGame() {
  if (playing()) return;
  const ScreenState state = game_.ReadScreenState();
  UpdateStatistics(state);
  host_.ShowState(state);
  if (settings_.AlwaysHint) host_.ShowActions(Decide(state));
}

void BotCycle::MonitorStep() {
  ObserveGame();
  if (playing() && !blocked_.empty() && !store_.dictionaryMissing.load() && !engine_.finderBusy.load()) {
    SetStatusLine(blocked_);
    return;
  }
  SetStatusLine(MonitorStatusText(store_.dictionaryMissing.load(), engine_.finderBusy.load(),
                                  store_.dictionaryLoaded.load(), playing()));
}

uint32_t BotCycle::PlayTickMs(int factor) const {
  // A hand-edited PlaySpeed outside 1..10 still gives a sane tick.
  const int speed = std::clamp(settings_.PlaySpeed, 1, 10);
  return static_cast<uint32_t>(speed * factor);
}

void BotCycle::PlayTick() {
  host_.KillTimer(kTimerPlayTick);
  // A game minimised during play is brought back and played on; the step
  // waits for the next tick, when the window shows again.
  const bool restoring = playing() && game_.RestoreMinimisedGame();
  if (!restoring && stepReady_) PlayStep();
  if (!restoring && !game_.HasGameWindow() && playing()) ToggleAutoPlay();

  const bool held = IsMouseButtonDown(false) && playing();
  const Point cursor = ActiveDesktop().CursorPos();
  if (mouseHold_.Update(held, cursor, ActiveDesktop().TickCount()) && !OnAutoPlayButton(cursor)) {
    ToggleAutoPlay();
  }
  if (playing()) host_.SetTimer(kTimerPlayTick, PlayTickMs(kTickFactor));
}

void BotCycle::PlayStep() {
  state_ = game_.ReadScreenState();
  UpdateStatistics(state_);
  host_.ShowState(state_);
  if (!playing()) return;  // the run just ended on its games limit
  if (!settings_.AlwaysPlayAgain && ShowsResults(state_)) {
    ToggleAutoPlay();
    return;
  }
  // Checked before the engine decides, which would otherwise move on to
  // the next word for clicks that never land.
  if (!ClearToClick(state_)) return;
  stepReady_ = false;
  const ActionList actions = Decide(state_);
  if (engine_.finderBusy.load()) {
    host_.SetTimer(kTimerPlayFinderWait, kFinderPollMs);
    return;
  }
  stepReady_ = game_.ClickRegions(actions);
  if (game_.PageTooSmall()) ShowNotice(kPageTooSmallText);
  if (stopWhenDone_ && engine_.stepDone.load() && playing()) ToggleAutoPlay();
}

bool BotCycle::ClearToClick(const ScreenState& state) {
  ActionList places;
  for (size_t i = 0; i < state.size(); ++i) {
    if (state[i] != '.') places.push_back(static_cast<int32_t>(i));
  }
  // Nothing readable: the game may be out of sight under a window.
  const ClickCover cover = places.empty() ? game_.WindowCover() : game_.CoverOf(places);
  if (cover.by == ClickCover::By::kNothing || (places.empty() && cover.by == ClickCover::By::kOtherWindow)) {
    blocked_.clear();
    moveAsked_ = false;
    return true;
  }
  // Only the main window steps aside; a dialog of ours stays where the user
  // has it.
  if (cover.by == ClickCover::By::kOwnWindow && cover.window == host_.MainWindow()) {
    StepAside(cover);
  } else {
    Block(kGameCoveredText);
  }
  return false;
}

void BotCycle::StepAside(const ClickCover& cover) {
  Desktop& d = ActiveDesktop();
  const std::optional<Rect> rect = d.WindowRect(cover.window);
  if (!rect) return;
  const uint32_t now = d.TickCount();
  if (moveAsked_ && *rect == movedFrom_) {
    if (now - moveAskedAt_ >= kMoveWaitMs) Block(kMoveRefusedText);
    return;
  }
  // Clear of the whole game window if the screen allows, else of every
  // element of the game, else of the places to click now.
  const Rect area = d.WorkArea();
  std::optional<Point> to = PlaceBeside(*rect, cover.gameWindow, area);
  if (!to) to = PlaceBeside(*rect, cover.elements, area);
  if (!to) to = PlaceBeside(*rect, cover.targets, area);
  if (!to) {
    moveAsked_ = false;
    Block(kNoRoomText);
    return;
  }
  d.RequestMove(cover.window, *to);
  moveAsked_ = true;
  movedFrom_ = *rect;
  moveAskedAt_ = now;
}

void BotCycle::ClearNewlyArrivedGame() {
  ActionList everything(static_cast<size_t>(kScreenStateLength));
  for (size_t i = 0; i < everything.size(); ++i) everything[i] = static_cast<int32_t>(i);
  const ClickCover cover = game_.CoverOf(everything);
  if (cover.gameWindow != idleGameRect_) {
    idleGameRect_ = cover.gameWindow;
    clearWanted_ = true;
  }
  if (!clearWanted_) return;
  if (cover.by != ClickCover::By::kOwnWindow || cover.window != host_.MainWindow()) {
    clearWanted_ = false;
    moveAsked_ = false;
    return;
  }
  StepAside(cover);
  // No room or a refused move: said once, and not tried again until the
  // game moves.
  if (!blocked_.empty()) {
    ShowNotice(blocked_);
    blocked_.clear();
    clearWanted_ = false;
    moveAsked_ = false;
  }
}

void BotCycle::Block(const char* text) {
  blocked_ = text;
  SetStatusLine(blocked_);
}

bool BotCycle::OnAutoPlayButton(Point screen) {
  const WindowId button = host_.AutoPlayButtonWindow();
  return button != kNoWindow && ActiveDesktop().WindowFromPoint(screen) == button;
}

void BotCycle::PlayFinderWait() {
  if (engine_.finderBusy.load()) return;
  host_.KillTimer(kTimerPlayFinderWait);
  game_.ReadScreenState();
  stepReady_ = true;
  if (playing()) host_.SetTimer(kTimerPlayTick, PlayTickMs(kAfterFinderFactor));
}

void BotCycle::HintFinderWait() {
  if (engine_.finderBusy.load()) return;
  host_.KillTimer(kTimerHintFinderWait);
  game_.ReadScreenState();
}

void BotCycle::ToggleAutoPlay() {
  if (!playing() && !game_.Locate()) return;
  const bool on = !playing();
  flags_.playing.store(on);

  if (on) {
    if (!singleWord()) {
      const Point p = ActiveDesktop().CursorPos();
      MoveCursorTo(p.x, p.y - kCursorLiftPixels);
    }
  } else {
    flags_.singleWord.store(false);
    stopWhenDone_ = false;
    engine_.stepDone.store(false);
    blocked_.clear();
    moveAsked_ = false;
  }

  if (on) {
    host_.SetTimer(kTimerPlayTick, kFirstPlayTickMs);
    ArmPlayTimeLimit();
    startTime_ = wallClock_();
    host_.SetTimer(kTimerElapsedClock, kClockTickMs);
  } else {
    host_.KillTimer(kTimerPlayTick);
    host_.KillTimer(kTimerPlayTimeLimit);
    host_.KillTimer(kTimerElapsedClock);
  }
  if (settings_.PlayTime < Settings::kNeverStop) settings_.AlwaysPlayAgain = true;

  if (on) {
    if (!game_.IsGameForeground()) game_.BringGameToFront();
    host_.SetTimer(kTimerKeepInFront, kKeepInFrontMs);
  } else {
    host_.KillTimer(kTimerKeepInFront);
  }
  host_.UpdateAutoPlayButton(on);
}

void BotCycle::PlayHint() {
  if (!game_.IsLocated() || playing() || !stepReady_) return;
  stopWhenDone_ = true;
  flags_.singleWord.store(true);
  ToggleAutoPlay();
  // A failed start must not leave the next normal run in single-word mode.
  if (!playing()) {
    stopWhenDone_ = false;
    flags_.singleWord.store(false);
  }
}

void BotCycle::ShowHint() {
  if (!game_.IsLocated() || playing() || !stepReady_) return;
  state_ = game_.ReadScreenState();
  host_.ShowState(state_);
  UpdateStatistics(state_);
  const ActionList actions = Decide(state_);
  if (engine_.finderBusy.load()) {
    host_.SetTimer(kTimerHintFinderWait, kFinderPollMs);
  } else {
    host_.ShowActions(actions);
  }
}

void BotCycle::ArmPlayTimeLimit() {
  static constexpr uint32_t kLimitMs[] = {3600000, 7200000, 14400000, 28800000, 57600000, 86400000};
  const int playTime = settings_.PlayTime;
  if (playTime >= 0 && playTime < Settings::kNeverStop) {
    host_.SetTimer(kTimerPlayTimeLimit, kLimitMs[playTime]);
  } else if (playTime == Settings::kNeverStop) {
    host_.KillTimer(kTimerPlayTimeLimit);
  }
}

void BotCycle::PlayTimeLimitReached() {
  host_.KillTimer(kTimerPlayTimeLimit);
  // In memory only: the next results screen ends AutoPlay.
  settings_.AlwaysPlayAgain = false;
}

void BotCycle::KeepInFront() {
  host_.KillTimer(kTimerKeepInFront);
  if (game_.RestoreMinimisedGame()) {
    foregroundGrace_ = false;
    host_.SetTimer(kTimerKeepInFront, kKeepInFrontMs);
    return;
  }
  // The grace is for a game the user has left behind another window; a pass
  // that found no game window at all must not spend it unseen.
  if (game_.HasGameWindow() && !game_.IsGameForeground() && !IsMouseButtonDown(false)) {
    if (!foregroundGrace_) {
      foregroundGrace_ = true;
      host_.SetTimer(kTimerKeepInFront, kForegroundGraceMs);
      return;
    }
    game_.BringGameToFront();
    foregroundGrace_ = false;
  }
  host_.SetTimer(kTimerKeepInFront, kKeepInFrontMs);
}

void BotCycle::ElapsedClockTick() {
  if (!clockShown_) return;
  const auto span = wallClock_() - startTime_;
  host_.SetStatusText(kPaneElapsed, ElapsedText(std::chrono::duration_cast<std::chrono::seconds>(span).count()));
}

void BotCycle::UpdateStatistics(const ScreenState& state) {
  const bool counted = stats_.Update(
      state, game_.IsGameForeground(), [this] { return game_.ReadScore(); }, [this] { return game_.ReadTokens(); });
  if (!counted) return;
  host_.SetStatusText(kPaneGames, stats_.GamesText());
  host_.SetStatusText(kPaneScores, stats_.ScoresText());
  if (options_.games > 0 && stats_.gamesPlayed() >= options_.games) EndRun();
}

void BotCycle::RunLimitReached() {
  host_.KillTimer(kTimerRunLimit);
  EndRun();
}

void BotCycle::EndRun() {
  if (exitRequested_) return;
  exitRequested_ = true;
  if (playing()) ToggleAutoPlay();
  host_.KillTimer(kTimerWatch);
  host_.RequestExit();
}

std::string BotCycle::SummaryLine() const {
  return stats_.GamesText() + ", HiScore: " + std::to_string(stats_.hiScore()) +
         ", Tokens: " + std::to_string(stats_.tokens());
}

}  // namespace vz
