#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/AutoPlayFixture.h"

namespace vz::test::e2e {
namespace {

TEST_F(AutoPlayTest, PlaysTwoSeededGamesThroughInterruptScreens) {
  // The site page first (the program fits the browser to the game there),
  // then the start screen; between the games Play Again, the site page with
  // its other button and a popup.
  StartGame({"seed=7", "round=15", "start=1", "popup=1", "site=1", "bonus=2"});
  ASSERT_FALSE(HasFatalFailure());
  StartProgram({"--autoplay", "--games", "2"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitForProgram(ScaledWait(150000))) << "the program did not finish two games.\nGame log:\n"
                                                  << Tail(ReadFile(gameLog_)) << "\nProgram:\n"
                                                  << ReadFile(programLog_);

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
    const bool raced = game::StringField(e, "screen") == "results" &&
                       a.at - roundOver < std::chrono::milliseconds(1500);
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
  EXPECT_EQ(count("site-continue"), 1);
  EXPECT_EQ(count("site-game"), 1);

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
}  // namespace vz::test::e2e
