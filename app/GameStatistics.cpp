/*
 * Turns successive screen readings into running totals. A results screen seen while inGame_ is set
 * counts one game and clears the flag, so further readings of that screen add nothing.
 */
#include "app/GameStatistics.h"

#include <algorithm>
#include <climits>

namespace vz {

bool GameStatistics::Update(const ScreenState& state, bool foreground, const std::function<int()>& readScore,
                            const std::function<int()>& readTokens) {
  const bool results = state.size() > kPlayAgainPosition && state[kPlayAgainPosition] == 'X';
  if (results) {
    if (!inGame_) return false;
    inGame_ = false;
    ++gamesPlayed_;
    const int earned = std::max(0, readTokens ? readTokens() : 0);
    const int score = std::max(0, readScore ? readScore() : 0);
    hiScore_ = std::max(hiScore_, score);
    // A long run of misread token counts must not wrap the sum.
    tokens_ = earned > INT_MAX - tokens_ ? INT_MAX : tokens_ + earned;
    return true;
  }
  // Only a game in front re-arms the count; inGame_ starts true, so a results screen on the first
  // reading counts.
  if (foreground) inGame_ = true;
  return false;
}

std::string GameStatistics::GamesText() const { return "Games: " + std::to_string(gamesPlayed_); }

std::string GameStatistics::ScoresText() const {
  return "HiScore: " + std::to_string(hiScore_) + "  Tokens: " + std::to_string(tokens_);
}

}  // namespace vz
