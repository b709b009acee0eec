#pragma once

namespace vz {

// Which screen of the game is showing, as the locator last saw it.
enum ScreenModeValue : int {
  ModeNone = 0,        // nothing ever located
  ModeCloseCross = 1,  // a dialog with a close cross
  ModeWoodCorner = 3,
  ModeBoard = 5,     // the board with the six letter tiles
  ModeResults = 7,   // the end-of-game screen with Play Again
  ModePageHome = 9,  // the site's page, home icon in sight
  ModePage = 10,     // the site's page, home icon not in sight
};

}  // namespace vz
