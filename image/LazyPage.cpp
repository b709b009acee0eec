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
      blocksDown_((std::max(0, size.height) + kBlock - 1) / kBlock) {
  const bool same = picture_ && last.picture_ && last.grid_ == grid && last.size_ == size &&
                    last.picture_->Dimensions() == picture_->Dimensions() && last.page_.Dimensions() == size;
  if (!same) {
    done_.assign(static_cast<size_t>(blocksAcross_) * static_cast<size_t>(blocksDown_), 0);
    if (picture_) page_ = Bitmap(size.width, size.height);
    return;
  }
  // The last page's marks, cleared where it had any: cheaper than a fresh
  // table when it rebuilt only a few parts.
  done_ = std::move(last.done_);
  for (const Rect& part : last.parts_) Mark(part, 0);
  page_ = std::move(last.page_);
  const Bitmap& before = *last.picture_;
  const Rect whole{0, 0, size.width, size.height};
  for (const Rect& part : last.parts_) {
    if (!Unchanged(before, UnscalePagePartSource(picture_->Dimensions(), grid_, whole, part))) continue;
    MarkDone(part);
    keptPixels_ += static_cast<int64_t>(part.Width()) * part.Height();
  }
  for (std::unique_ptr<Reading>& reading : last.readings_) {
    const Rect source = UnscalePagePartSource(picture_->Dimensions(), grid_, whole, reading->area, PartUse::kReading);
    if (!Unchanged(before, source)) continue;
    keptPixels_ += static_cast<int64_t>(reading->area.Width()) * reading->area.Height();
    readings_.push_back(std::move(reading));
  }
}

bool LazyPage::Unchanged(const Bitmap& before, const Rect& source) const {
  const size_t bytes = static_cast<size_t>(std::max(0, source.Width())) * Bitmap::kBytesPerPixel;
  const size_t at = static_cast<size_t>(std::max(0, source.left)) * Bitmap::kBytesPerPixel;
  for (int y = source.top; y < source.bottom; ++y) {
    if (std::memcmp(picture_->Row(y) + at, before.Row(y) + at, bytes) != 0) return false;
  }
  return true;
}

Bitmap LazyPage::TakePage() {
  Bitmap page = std::move(page_);
  *this = LazyPage();
  return page;
}

void LazyPage::Mark(const Rect& part, uint8_t done) {
  for (int by = part.top / kBlock; by <= (part.bottom - 1) / kBlock; ++by) {
    for (int bx = part.left / kBlock; bx <= (part.right - 1) / kBlock; ++bx) done_[Block(bx, by)] = done;
  }
}

void LazyPage::MarkDone(const Rect& part) {
  Mark(part, 1);
  parts_.push_back(part);
}

Rect LazyPage::Clipped(const Rect& area) const {
  return Rect{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, size_.width),
              std::min(area.bottom, size_.height)};
}

bool LazyPage::AllDone(const Rect& clipped) const {
  for (int by = clipped.top / kBlock; by <= (clipped.bottom - 1) / kBlock; ++by) {
    for (int bx = clipped.left / kBlock; bx <= (clipped.right - 1) / kBlock; ++bx) {
      if (!done_[Block(bx, by)]) return false;
    }
  }
  return true;
}

const Bitmap& LazyPage::ReadingPart(const Rect& area) {
  const Rect clipped = Clipped(area);
  if (!picture_ || page_.Dimensions() != size_ || clipped.IsEmpty()) {
    cut_ = Bitmap();
    return cut_;
  }
  if (AllDone(clipped)) {
    cut_ = Bitmap::WithoutClearing(clipped.Width(), clipped.Height());
    const size_t bytes = static_cast<size_t>(clipped.Width()) * Bitmap::kBytesPerPixel;
    const size_t at = static_cast<size_t>(clipped.left) * Bitmap::kBytesPerPixel;
    for (int y = 0; y < cut_.Height(); ++y) std::memcpy(cut_.Row(y), page_.Row(clipped.top + y) + at, bytes);
    return cut_;
  }
  for (const std::unique_ptr<Reading>& reading : readings_) {
    if (reading->area == clipped) return reading->pixels;
  }
  Bitmap rebuilt = UnscalePagePart(*picture_, grid_, Rect{0, 0, size_.width, size_.height}, clipped, PartUse::kReading);
  // What the whole rebuild gives then: nothing, so no page pixels.
  if (rebuilt.Dimensions() != Size{clipped.Width(), clipped.Height()})
    rebuilt = Bitmap(clipped.Width(), clipped.Height());
  rebuiltPixels_ += static_cast<int64_t>(clipped.Width()) * clipped.Height();
  readings_.push_back(std::make_unique<Reading>(Reading{clipped, std::move(rebuilt)}));
  return readings_.back()->pixels;
}

void LazyPage::Fill(const Rect& area) {
  if (!picture_ || page_.Dimensions() != size_) return;
  const Rect clipped = Clipped(area);
  if (clipped.IsEmpty()) return;
  // The blocks of the area still to do, rebuilt together as the rectangle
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
  rebuiltPixels_ += static_cast<int64_t>(part.Width()) * part.Height();
  MarkDone(part);
}

}  // namespace vz
