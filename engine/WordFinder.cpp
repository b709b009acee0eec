#include "engine/WordFinder.h"

#include <array>
#include <cctype>

#include "engine/Engine.h"

namespace vz {

std::optional<std::vector<std::string>> FindWords(const DictionaryStore& store, std::string_view letters,
                                                  const ListOrder& order, int goldMarkerCount,
                                                  const std::atomic<bool>* abort) {
  std::array<unsigned char, 256> lower;
  for (int i = 0; i < 256; ++i) lower[i] = static_cast<unsigned char>(std::tolower(i));

  // Tile counts give the same answer as CanSpell for words without ".",
  // without copying the pool for every word. Each distinct tile gets a slot
  // 1..6; every byte maps (through lower-casing) to its tile's slot or 0.
  constexpr uint8_t kDotSlot = 7;
  std::array<uint8_t, 256> slotOf{};
  std::array<uint8_t, 8> tileCounts{};
  // A "." tile, or more tiles than the game shows, takes the literal test.
  const bool literalOnly = letters.size() > 6 || letters.find('.') != std::string_view::npos;
  if (!literalOnly) {
    uint8_t slots = 0;
    for (unsigned char c : letters) {
      if (slotOf[c] == 0) slotOf[c] = ++slots;
      ++tileCounts[slotOf[c]];
    }
  }
  // Tiles show a to z only: a word with any other letter (an accent, a
  // letter of another script) is never listed, whatever the tiles read.
  const auto tileLetter = [](unsigned char c) { return c >= 'a' && c <= 'z'; };
  std::array<uint8_t, 256> wordSlot{};
  for (int i = 0; i < 256; ++i) {
    wordSlot[i] = lower[i] == '.' ? kDotSlot : tileLetter(lower[i]) ? slotOf[lower[i]] : 0;
  }

  ListBuilder builder(order);
  std::string lw;
  bool aborted = false;

  store.ForEachWord([&](std::string_view w) {
    if (aborted) return;
    if (abort && abort->load(std::memory_order_relaxed)) {
      aborted = true;
      return;
    }
    const size_t len = w.size();
    if (goldMarkerCount != 0 ? len != static_cast<size_t>(goldMarkerCount) : (len < 3 || len > 6)) {
      return;
    }

    bool literal = literalOnly;
    if (!literal) {
      std::array<uint8_t, 8> left = tileCounts;
      for (size_t k = 0; k < len; ++k) {
        const uint8_t slot = wordSlot[static_cast<unsigned char>(w[k])];
        if (slot == kDotSlot) {
          literal = true;
          break;
        }
        if (left[slot] == 0) return;  // slot 0 never has tiles
        --left[slot];
      }
    }
    lw.resize(len);
    for (size_t k = 0; k < len; ++k) {
      const unsigned char c = lower[static_cast<unsigned char>(w[k])];
      if (literal && !tileLetter(c)) return;
      lw[k] = static_cast<char>(c);
    }
    if (literal && !Engine::CanSpell(letters, lw)) return;
    builder.Add(w, lw);
  });
  if (aborted) return std::nullopt;
  return builder.Finish();
}

}  // namespace vz
