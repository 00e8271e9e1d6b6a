#pragma once

#include <functional>
#include <map>

#include "platform/bitmap.h"

namespace kestrel {

// The reference images of the game's screens, by number, decoded once and
// kept for the run (they are small: a few dozen pictures of a few hundred
// pixels each).
class ReferenceImages {
 public:
  using Loader = std::function<Bitmap(int number)>;

  // Loads from Kestrel's built-in bitmaps.
  ReferenceImages();
  // Loads through `load`, e.g. pictures made by a test.
  explicit ReferenceImages(Loader load);

  // The picture of that number; an empty bitmap for an unknown number.
  const Bitmap& Get(int number);

 private:
  Loader load_;
  std::map<int, Bitmap> cache_;
};

}  // namespace kestrel
