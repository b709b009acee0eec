#include "image/LazyPage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vz {

LazyPage::LazyPage(std::shared_ptr<const Bitmap> picture, const PageGrid& grid, Size size, LazyPage&& last)
    : picture_(std::move(picture)),
      grid_(grid),
      size_(size),
      blocksAcross_((std::max(0, size.width) + kBlock - 1) / kBlock),
      blocksDown_((std::max(0, size.height) + kBlock - 1) / kBlock),
      done_(static_cast<size_t>(blocksAcross_) * static_cast<size_t>(blocksDown_), 0) {
  if (!picture_) return;
  const bool same = last.picture_ && last.grid_.scale == grid.scale && last.grid_.origin == grid.origin &&
                    last.size_ == size && last.picture_->Dimensions() == picture_->Dimensions() &&
                    last.page_.Dimensions() == size;
  if (same) {
    page_ = std::move(last.page_);
    lastPicture_ = std::move(last.picture_);
    lastDone_ = std::move(last.done_);
  } else {
    page_ = Bitmap(size.width, size.height);
  }
}

Bitmap LazyPage::TakePage() {
  Bitmap page = std::move(page_);
  *this = LazyPage();
  return page;
}

bool LazyPage::LastHas(const Rect& blocks, const Rect& part) const {
  if (!lastPicture_) return false;
  for (int by = blocks.top; by <= blocks.bottom; ++by) {
    for (int bx = blocks.left; bx <= blocks.right; ++bx) {
      if (!lastDone_[Block(bx, by)]) return false;
    }
  }
  const Rect source = UnscalePagePartSource(picture_->Dimensions(), grid_, Rect{0, 0, size_.width, size_.height}, part);
  const size_t bytes = static_cast<size_t>(std::max(0, source.Width())) * Bitmap::kBytesPerPixel;
  const size_t at = static_cast<size_t>(std::max(0, source.left)) * Bitmap::kBytesPerPixel;
  for (int y = source.top; y < source.bottom; ++y) {
    if (std::memcmp(picture_->Row(y) + at, lastPicture_->Row(y) + at, bytes) != 0) return false;
  }
  return true;
}

void LazyPage::Fill(const Rect& area) {
  if (!picture_ || page_.Dimensions() != size_) return;
  const Rect clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, size_.width),
                     std::min(area.bottom, size_.height)};
  if (clipped.IsEmpty()) return;
  // The blocks of the area still to do, done together as the rectangle
  // that bounds them (blocks already done inside it come out the same).
  Rect todo{blocksAcross_, blocksDown_, -1, -1};
  for (int by = clipped.top / kBlock; by <= (clipped.bottom - 1) / kBlock; ++by) {
    for (int bx = clipped.left / kBlock; bx <= (clipped.right - 1) / kBlock; ++bx) {
      if (done_[Block(bx, by)]) continue;
      todo = Rect{std::min(todo.left, bx), std::min(todo.top, by), std::max(todo.right, bx), std::max(todo.bottom, by)};
    }
  }
  if (todo.right < 0) return;
  const Rect part{todo.left * kBlock, todo.top * kBlock, std::min((todo.right + 1) * kBlock, size_.width),
                  std::min((todo.bottom + 1) * kBlock, size_.height)};
  const int64_t pixels = static_cast<int64_t>(part.Width()) * part.Height();
  if (LastHas(todo, part)) {
    keptPixels_ += pixels;
  } else {
    const Bitmap rebuilt = UnscalePagePart(*picture_, grid_, Rect{0, 0, size_.width, size_.height}, part);
    if (rebuilt.Dimensions() == Size{part.Width(), part.Height()}) {
      const size_t bytes = static_cast<size_t>(part.Width()) * Bitmap::kBytesPerPixel;
      for (int y = 0; y < rebuilt.Height(); ++y) {
        std::memcpy(page_.Row(part.top + y) + static_cast<size_t>(part.left) * Bitmap::kBytesPerPixel, rebuilt.Row(y),
                    bytes);
      }
    } else {
      // What the whole rebuild gives then: nothing, so no page pixels.
      page_.FillRect(part, 0);
    }
    rebuiltPixels_ += pixels;
  }
  for (int by = todo.top; by <= todo.bottom; ++by) {
    for (int bx = todo.left; bx <= todo.right; ++bx) done_[Block(bx, by)] = 1;
  }
}

}  // namespace vz
