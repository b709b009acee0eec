#include <algorithm>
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

  const PlayRecord r = Record();
  for (const std::string& miss : r.misses) ADD_FAILURE() << "a click outside every element:\n" << miss;
  for (const std::string& word : r.unspelled) ADD_FAILURE() << "a word the board does not spell: " << word;
  ASSERT_GT(r.words, 0) << "no word entered; see " << server_->Folder();
  EXPECT_GE(r.accepted * 10, r.words * 9) << r.accepted << " of " << r.words << " words accepted";
  EXPECT_EQ(r.games, 2);
  // Every interrupt screen met was passed by a click on its own button.
  const auto count = [&](const std::string& name) { return std::count(r.clicked.begin(), r.clicked.end(), name); };
  EXPECT_EQ(count("play"), 1);
  EXPECT_GE(count("play-again"), 1);
  EXPECT_EQ(count("popup-button") + count("popup-close"), 1);
  EXPECT_EQ(count("site-continue"), 1);
  EXPECT_EQ(count("site-game"), 1);
  // The game never stood still while the program played: from the first
  // click to the last game's end no two events lie far apart.
  EXPECT_LE(r.longestPause.count(), 6000) << "the longest pause came before " << r.afterPause;
}

}  // namespace
}  // namespace vz::test::e2e
