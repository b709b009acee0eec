#include "res/EmbeddedPictures.h"

#include <algorithm>

namespace vz {

const EmbeddedPicture* FindEmbeddedPicture(int id) {
  const auto all = EmbeddedPictures();
  const auto it =
      std::lower_bound(all.begin(), all.end(), id, [](const EmbeddedPicture& p, int value) { return p.id < value; });
  return it != all.end() && it->id == id ? &*it : nullptr;
}

}  // namespace vz
