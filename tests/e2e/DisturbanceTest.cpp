#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/AutoPlayFixture.h"

namespace vz::test::e2e {
namespace {

constexpr const char* kGameTitlePattern = "^Tulo Word Vexle$";

// What the user does to the game window while the program plays, and what
// the program must do about it.
struct Disturbance {
  const char* name;
  // xdotool commands run on the game window (%1) mid-round.
  std::vector<std::vector<std::string>> act;
  // Seconds the disturbance lasts before `undo` runs.
  int seconds;
  std::vector<std::vector<std::string>> undo;
  // The program must leave the game alone while it lasts.
  bool quietWhileDisturbed;
  // Play goes on by itself afterwards (a mouse hold stops AutoPlay instead).
  bool playsOn;
  // The primary button is kept down while the disturbance lasts. xdotool's
  // press and the program's clicks go through the X server's one XTest
  // pointer, so the release of a click already under way lets go of it,
  // where the server keeps a real mouse's button down until that mouse
  // lets go: the test presses it again where it was (`act` again), as the
  // hand still would.
  bool keepHeld = false;
};

void PrintTo(const Disturbance& d, std::ostream* os) { *os << d.name; }

class DisturbanceTest : public AutoPlayTest, public ::testing::WithParamInterface<Disturbance> {
 protected:
  // The game's events for a press on the page: a tile, ENTER (the word),
  // CLEAR, a button, or a press beside every element.
  int CountPresses() const {
    int n = 0;
    for (const char* ev : {"tile", "word", "clear", "shuffle", "click", "miss"}) {
      n += CountEvents("\"ev\":\"" + std::string(ev) + "\"");
    }
    return n;
  }

  // Whether the X server has the pointer's primary button down.
  bool PrimaryButtonDown() const {
    xcb_connection_t* c = server_->Connection();
    xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, server_->Root()), nullptr);
    const bool down = r != nullptr && (r->mask & XCB_BUTTON_MASK_1) != 0;
    std::free(r);
    return down;
  }
};

std::vector<std::string> OnGame(std::vector<std::string> command) {
  std::vector<std::string> argv = {"xdotool", "search", "--name", kGameTitlePattern};
  argv.insert(argv.end(), command.begin(), command.end());
  return argv;
}

TEST_P(DisturbanceTest, ProgramCopesAndNeverClicksBesideTheGame) {
  const Disturbance& d = GetParam();
  // A round long enough for the whole scene.
  StartGame({"seed=7", "round=90", "start=1", "popup=0", "site=0"});
  ASSERT_FALSE(HasFatalFailure());
  StartProgram({"--autoplay"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("\"accepted\":true") >= 2; }, ScaledWait(45000)))
      << "no play before the disturbance.\nGame log:\n"
      << Tail(ReadFile(gameLog_)) << "\nProgram:\n"
      << ReadFile(programLog_);

  for (const auto& command : d.act) ASSERT_TRUE(Run(command)) << command.back();
  const auto wait = [&](std::chrono::milliseconds span) {
    const auto until = Clock::now() + span;
    while (Clock::now() < until) {
      if (d.keepHeld && !PrimaryButtonDown()) {
        for (const auto& command : d.act) ASSERT_TRUE(Run(command)) << command.back();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  };
  // A click already under way may still land.
  wait(std::chrono::milliseconds(1200));
  ASSERT_FALSE(HasFatalFailure());
  const int before = CountEvents("\"ev\":\"");
  wait(std::chrono::seconds(d.seconds));
  ASSERT_FALSE(HasFatalFailure());
  if (d.quietWhileDisturbed) {
    EXPECT_EQ(CountEvents("\"ev\":\""), before) << "the game was played while it could not be seen:\n"
                                                << Tail(ReadFile(gameLog_), 8);
  }
  for (const auto& command : d.undo) ASSERT_TRUE(Run(command)) << command.back();

  const int accepted = CountEvents("\"accepted\":true");
  if (d.playsOn) {
    EXPECT_TRUE(WaitUntil([&] { return CountEvents("\"accepted\":true") >= accepted + 2; }, ScaledWait(30000)))
        << "play did not go on.\nGame log:\n"
        << Tail(ReadFile(gameLog_)) << "\nProgram:\n"
        << ReadFile(programLog_);
  } else {
    // Stopped for good: not one more tile, element or stray press, which
    // a playing program makes at every tick, however slow its word.
    const int presses = CountPresses();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_EQ(CountPresses(), presses) << "play went on:\n" << Tail(ReadFile(gameLog_), 8);
  }
  EXPECT_EQ(CountEvents("\"ev\":\"miss\""), 0) << "a click missed the game's elements:\n" << ReadFile(gameLog_);
  EXPECT_TRUE(program_->Running()) << ReadFile(programLog_);
}

TEST_F(AutoPlayTest, ClosedGameIsWaitedForAndANewOnePlayed) {
  StartGame({"seed=7", "round=90", "start=1", "popup=0", "site=0"});
  ASSERT_FALSE(HasFatalFailure());
  StartProgram({"--autoplay"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("\"accepted\":true") >= 2; }, ScaledWait(45000)))
      << ReadFile(programLog_);

  game_.reset();  // the user closes the browser
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_TRUE(program_->Running()) << ReadFile(programLog_);

  StartGame({"seed=9", "round=90", "start=1", "popup=0", "site=0"});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(WaitUntil([&] { return CountEvents("\"accepted\":true") >= 2; }, ScaledWait(45000)))
      << "the new game was not played.\nGame log:\n"
      << Tail(ReadFile(gameLog_)) << "\nProgram:\n"
      << ReadFile(programLog_);
  EXPECT_EQ(CountEvents("\"ev\":\"miss\""), 0) << ReadFile(gameLog_);
}

INSTANTIATE_TEST_SUITE_P(
    WhileAutoPlaying, DisturbanceTest,
    ::testing::Values(Disturbance{"MovedMidRound", {OnGame({"windowmove", "%1", "180", "110"})}, 0, {}, false, true},
                      Disturbance{"Resized", {OnGame({"windowsize", "%1", "1100", "800"})}, 0, {}, false, true},
                      // The program brings the game back to the front by itself.
                      Disturbance{"Minimised", {OnGame({"windowminimize", "%1"})}, 2, {}, false, true},
                      // Held away from both windows, on the bare desktop.
                      Disturbance{"MouseHeldThreeSeconds",
                                  {{"xdotool", "mousemove", "1400", "850", "mousedown", "1"}},
                                  4,
                                  {{"xdotool", "mouseup", "1"}},
                                  false,
                                  false,
                                  true}),
    [](const ::testing::TestParamInfo<Disturbance>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vz::test::e2e
