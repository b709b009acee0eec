#pragma once

#include <string>
#include <vector>

#include "platform/Status.h"

namespace vz {

// How long an unattended run lasts, from the program's command line.
struct RunOptions {
  // Switch AutoPlay on as soon as the game is first located.
  bool autoplay = false;
  // End the run after this many finished games; 0 = no limit.
  int games = 0;
  // End the run after this many minutes; 0 = no limit.
  int minutes = 0;
};

// Parses "autoplay", "games N" and "minutes M" (each also with a leading
// "--", and "--games=N"). N and M are whole numbers from 1; minutes at most
// 35791 (the longest a timer can wait). Unknown words or bad numbers fail
// with a one-line reason.
StatusOr<RunOptions> ParseRunOptions(const std::vector<std::string>& args);

}  // namespace vz
