#pragma once

#include <atomic>

namespace vz {

// The bot cycle's switches that the game screen honours: `playing` is on
// while AutoPlay runs (no zoom reset, no page resize, clicks allowed);
// `singleWord` marks a run that enters the one selected word (clicks go on
// without the game in front, no waits before Play Again or after a word).
//
// Ownership: the controller owns the one instance; the game screen only
// reads it through a pointer that must outlive it.
// Threads: written by the controller, read by the game screen; atomics, so
// a read from another thread is never torn.
struct PlayFlags {
  std::atomic<bool> playing{false};
  std::atomic<bool> singleWord{false};
};

}  // namespace vz
