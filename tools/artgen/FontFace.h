#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/artgen/Canvas.h"

namespace vz::art {

// One TrueType face rasterised by FreeType at whole pixel sizes, with light
// hinting so small captions stay crisp. Owns its FreeType library and face.
// Not thread-safe. Open() gives nullopt (and a message) when the file
// cannot be read as a font.
class FontFace {
 public:
  static std::optional<FontFace> Open(const std::filesystem::path& file, std::string* error);
  FontFace(FontFace&&) noexcept;
  FontFace& operator=(FontFace&&) noexcept;
  ~FontFace();

  struct Extent {
    int width = 0;     // advance of the whole text in pixels
    int ascent = 0;    // ink above the baseline
    int descent = 0;   // ink below the baseline
    int inkLeft = 0;   // first inked column relative to the pen start
    int inkRight = 0;  // one past the last inked column
  };
  Extent Measure(std::string_view text, int pixelSize) const;
  // Draws text with its pen starting at (x, baseline); only ASCII is used.
  void Draw(Canvas& canvas, int x, int baseline, std::string_view text, int pixelSize, Rgba colour) const;
  // Draws text centred on (cx, cy) by its ink box.
  void DrawCentred(Canvas& canvas, float cx, float cy, std::string_view text, int pixelSize, Rgba colour) const;

 private:
  struct State;
  explicit FontFace(std::unique_ptr<State> state);
  template <typename Visit>
  void Walk(std::string_view text, int pixelSize, Visit visit) const;
  std::unique_ptr<State> state_;
};

}  // namespace vz::art
