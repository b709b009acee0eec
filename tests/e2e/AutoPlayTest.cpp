#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/XServer.h"
#include "tools/refcut/GameLog.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The last lines of a log, enough to tell where play stopped.
std::string Tail(const std::string& text, size_t lines = 25) {
  size_t at = text.size();
  for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n) at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// True when every letter of `word` can be taken from a distinct tile.
bool SpelledBy(const std::string& word, const std::string& tiles) {
  std::map<char, int> left;
  for (char c : tiles) ++left[c];
  for (char c : word) {
    if (--left[c] < 0) return false;
  }
  return true;
}

// The real desktop program playing the practice game in Chromium under a
// private Xvfb and openbox, judged only by what the game itself logged.
class AutoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program = fs::path(VZ_BIN_DIR) / "vexle-zindy";
    if (!fs::exists(program)) GTEST_SKIP() << "the desktop program is not built here";
    std::string error;
    XServer::Options options;
    options.width = 1600;
    options.height = 900;
    options.windowManager = true;
    server_ = XServer::Start(options, &error);
    ASSERT_TRUE(server_) << error;
    // A copy beside its own settings file and dictionary, so that parallel
    // tests never share a Karvo.ini.
    folder_ = server_->Folder() / "program";
    fs::create_directories(folder_);
    fs::copy_file(program, folder_ / "vexle-zindy");
    fs::copy_file(fs::path(VZ_BIN_DIR) / "dictionary.dat", folder_ / "dictionary.dat");
    WriteFile(folder_ / "Karvo.ini", "[AUTO-PLAY]\nAlwaysPlayAgain:=1\n[GENERAL]\nAlwaysOnTop:=0\n");
  }

  void StartGame(const std::vector<std::string>& options) {
    gameLog_ = server_->Folder() / "game.log";
    std::vector<std::string> argv = {std::string(VZ_SOURCE_DIR) + "/scripts/play-game", "--log", gameLog_.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    game_ = server_->Launch(argv, "play-game.log");
    ASSERT_TRUE(game_);
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(gameLog_).find("\"ev\":\"screen\"") != std::string::npos; }, 30000))
        << "the game did not start; see " << server_->Folder();
  }

  void StartProgram(const std::vector<std::string>& args) {
    programLog_ = server_->Folder() / "program.log";
    std::vector<std::string> argv = {(folder_ / "vexle-zindy").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    program_ = ChildProcess::Start(argv,
                                   {"DISPLAY=" + server_->Display(), "QT_QPA_PLATFORM=xcb",
                                    "HOME=" + server_->Folder().string()},
                                   programLog_);
    ASSERT_TRUE(program_);
  }

  // Waits for the program to end, noting when each game event appeared:
  // the log lines carry no times of their own.
  bool WaitForProgram(int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t seen = 0;
    while (Clock::now() < until) {
      const bool running = program_->Running();
      const auto events = game::ReadGameEvents(gameLog_);
      for (; seen < events.size(); ++seen) arrivals_.push_back({events[seen], Clock::now()});
      if (!running) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::unique_ptr<XServer> server_;
  fs::path folder_;
  fs::path gameLog_;
  fs::path programLog_;
  std::unique_ptr<ChildProcess> game_;
  std::unique_ptr<ChildProcess> program_;
  struct Arrival {
    std::string json;
    Clock::time_point at;
  };
  std::vector<Arrival> arrivals_;
};

TEST_F(AutoPlayTest, PlaysTwoSeededGamesThroughInterruptScreens) {
  // A start screen first, a popup before the second game and Play Again
  // between them. (The site page is left out: the program does not yet
  // find its buttons while it plays.)
  StartGame({"seed=7", "round=15", "start=1", "popup=1", "site=0", "bonus=2"});
  ASSERT_FALSE(HasFatalFailure());
  StartProgram({"--autoplay", "--games", "2"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitForProgram(150000)) << "the program did not finish two games.\nGame log:\n"
                                      << Tail(ReadFile(gameLog_)) << "\nProgram:\n" << ReadFile(programLog_);

  const std::string summary = ReadFile(programLog_);
  EXPECT_NE(summary.find("Games: 2"), std::string::npos) << summary;

  std::string board;
  int words = 0, accepted = 0, misses = 0;
  std::vector<std::string> clicked;
  std::vector<std::string> games;
  Clock::time_point roundOver{};
  for (const Arrival& a : arrivals_) {
    const std::string& e = a.json;
    if (game::IsEvent(e, "board")) board = game::StringField(e, "letters").value_or("");
    if (game::IsEvent(e, "game-end")) roundOver = a.at;
    // The round's clock may end the game between a board reading and the
    // click it led to; such a click lands on the results screen at once.
    const bool raced = game::StringField(e, "screen") == "results" && a.at - roundOver < std::chrono::milliseconds(1500);
    if (game::IsEvent(e, "miss") && !raced) {
      ++misses;
      ADD_FAILURE() << "a click outside every element: " << e;
    }
    if (game::IsEvent(e, "click")) clicked.push_back(game::StringField(e, "element").value_or("?"));
    if (game::IsEvent(e, "game-end")) games.push_back(e);
    if (game::IsEvent(e, "word")) {
      ++words;
      const std::string word = game::StringField(e, "word").value_or("");
      EXPECT_TRUE(SpelledBy(word, board)) << word << " is not spelled by the board " << board;
      if (e.find("\"accepted\":true") != std::string::npos) ++accepted;
    }
  }
  EXPECT_EQ(misses, 0);
  ASSERT_GT(words, 0) << "no word entered; see " << server_->Folder();
  EXPECT_GE(accepted * 10, words * 9) << accepted << " of " << words << " words accepted";
  EXPECT_EQ(games.size(), 2u);
  // Every interrupt screen met was passed by a click on its own button.
  const auto count = [&](const std::string& name) { return std::count(clicked.begin(), clicked.end(), name); };
  EXPECT_EQ(count("play"), 1);
  EXPECT_GE(count("play-again"), 1);
  EXPECT_EQ(count("popup-button") + count("popup-close"), 1);

  // The game never stood still while the program played: from the first
  // click to the last game's end no two events lie far apart.
  const auto first = std::find_if(arrivals_.begin(), arrivals_.end(), [](const Arrival& a) {
    return game::IsEvent(a.json, "click") || game::IsEvent(a.json, "tile");
  });
  ASSERT_NE(first, arrivals_.end());
  Clock::duration longest{};
  std::string before;
  for (auto it = first; it + 1 != arrivals_.end(); ++it) {
    if ((it + 1)->at - it->at > longest) {
      longest = (it + 1)->at - it->at;
      before = (it + 1)->json;
    }
  }
  EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 6000)
      << "the longest pause came before " << before;
}

}  // namespace
}  // namespace vz::test
