#pragma once

#include <functional>
#include <string>

#include "facts/ScreenState.h"

namespace vz {

// Finished games since the program started, with the best score and the
// tokens earned. A results screen counts once; the next game counts only
// after the game was seen in front outside a results screen.
//
// Threads: UI thread only. Unreadable (negative) numbers count as 0.
class GameStatistics {
 public:
  // One reading. `foreground`: the game window is in front. The readers are
  // called only when a game is counted. True when this reading counted one.
  bool Update(const ScreenState& state, bool foreground, const std::function<int()>& readScore,
              const std::function<int()>& readTokens);

  bool inGame() const { return inGame_; }
  int gamesPlayed() const { return gamesPlayed_; }
  int hiScore() const { return hiScore_; }
  int tokens() const { return tokens_; }

  // "Games: %d"
  std::string GamesText() const;
  // "HiScore: %d  Tokens: %d"
  std::string ScoresText() const;

 private:
  bool inGame_ = true;
  int gamesPlayed_ = 0;
  int hiScore_ = 0;
  int tokens_ = 0;
};

}  // namespace vz
