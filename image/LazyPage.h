#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/PageUnscale.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz {

// A page shown at a device scale, rebuilt at its own size a part at a time,
// as reads ask for the parts: a located pass reads a few small regions of
// a page, and rebuilding the whole of it would cost many times the reads.
//
// The page is cut into square blocks; a block is rebuilt (UnscalePagePart
// of the whole page) the first time a read touches it, so every pixel read
// is the whole-page rebuild's. Pixels of blocks not yet rebuilt are
// whatever the bitmap held before; Page() is only to be read where Fill
// has just been asked for.
//
// A reader that tolerates a few levels per channel (a letter read with
// a tolerance) may ask for a reading part instead (ReadingPart): the part
// alone, solved at PartUse::kReading's smaller margin for several times
// less, a pixel near its edge up to a few levels off the whole rebuild.
// Reading parts are kept apart from Page(), which holds exact blocks only,
// so no search that needs the exact pixels ever sees one.
//
// A page made from the last one (same grid, page size and picture size)
// takes over each part and reading part the last one had where every
// picture pixel its rebuild reads is the same in both pictures: a game that does not change
// between passes is compared, not solved again. The comparing is done
// when the page is made, so the last picture is not kept (a capture may
// hold one of the few shared memory segments the window system lends).
//
// Memory: the page (4 bytes a page pixel), the shared picture, one byte
// per block, a rectangle per part rebuilt or taken over, each reading part
// asked for (its pixels), and while a fill runs UnscalePage's working
// buffers for the part it solves.
// Threads: none of its own; one caller at a time.
class LazyPage {
 public:
  static constexpr int kBlock = 8;  // page pixels on a side

  LazyPage() = default;
  // `size` is the page's size: the rebuild of Rect{0, 0, width, height}.
  // `last` is the page made before, or an empty one; its picture is
  // compared with `picture` here and then let go.
  LazyPage(std::shared_ptr<const Bitmap> picture, const PageGrid& grid, Size size, LazyPage&& last);
  LazyPage(LazyPage&&) = default;
  LazyPage& operator=(LazyPage&&) = default;

  // Rebuilds every block of `area` (page coordinates, right and bottom
  // exclusive; clipped to the page) that is not rebuilt yet.
  void Fill(const Rect& area);
  void FillAll() { Fill(Rect{0, 0, size_.width, size_.height}); }
  const Bitmap& Page() const { return page_; }
  // The pixels of `area` (page coordinates, right and bottom exclusive;
  // clipped to the page) for a tolerant reader: the page's where Fill has
  // done every block of it, else its reading part (solved the first time
  // this area is asked for). Empty for an area outside the page. Held by
  // this page until the next call or the page's end, so a reader that
  // only looks need not copy it.
  const Bitmap& ReadingPart(const Rect& area);
  // The page, which leaves this one empty (after FillAll: all of it).
  Bitmap TakePage();
  // Page pixels of the blocks solved, and taken over from the last page.
  int64_t RebuiltPixels() const { return rebuiltPixels_; }
  int64_t KeptPixels() const { return keptPixels_; }

 private:
  size_t Block(int bx, int by) const {
    return static_cast<size_t>(by) * static_cast<size_t>(blocksAcross_) + static_cast<size_t>(bx);
  }
  void Mark(const Rect& part, uint8_t done);  // every block of it
  void MarkDone(const Rect& part);
  bool Unchanged(const Bitmap& before, const Rect& source) const;
  Rect Clipped(const Rect& area) const;
  bool AllDone(const Rect& clipped) const;  // every block of it rebuilt

  std::shared_ptr<const Bitmap> picture_;
  PageGrid grid_;
  Size size_;
  int blocksAcross_ = 0;
  int blocksDown_ = 0;
  std::vector<uint8_t> done_;  // per block, row by row
  std::vector<Rect> parts_;    // whole blocks (cut at the page's edge)
  struct Reading {
    Rect area;
    Bitmap pixels;
  };
  std::vector<std::unique_ptr<Reading>> readings_;  // each where it stays while more are added
  Bitmap cut_;                                      // the last ReadingPart cut from the page
  Bitmap page_;
  int64_t rebuiltPixels_ = 0;
  int64_t keptPixels_ = 0;
};

}  // namespace vz
