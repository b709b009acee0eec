#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DictionaryStore.h"
#include "engine/WordOrder.h"

namespace vz {

// The finder's search: every word of the store that the tiles spell, in
// store order walked and placed by `order` (shuffled for a random order).
// A word qualifies when its length is `goldMarkerCount` (when that is not
// 0) or 3 to 6, its lower-case copy has only the letters a to z, and that
// copy passes Engine::CanSpell against `letters`; it is listed in its
// stored spelling.
//
// Reads the store only; the caller keeps it loaded and unchanged meanwhile.
// Returns nullopt when `abort` (if given) becomes true during the walk.
std::optional<std::vector<std::string>> FindWords(const DictionaryStore& store, std::string_view letters,
                                                  const ListOrder& order, int goldMarkerCount,
                                                  const std::atomic<bool>* abort = nullptr);

}  // namespace vz
