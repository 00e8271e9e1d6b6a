#pragma once

#include <functional>
#include <vector>

#include "platform/bitmap.h"

namespace kestrel::artwork {

// One bitmap of res/bitmaps, by its number, and how to draw it.
struct Artwork {
  int number;
  std::function<Bitmap()> draw;
};

// The reference images of the game's screens (cut from the practice table).
std::vector<Artwork> GameArtwork();
// Kestrel's own pictures: skin, buttons, hint marker, icons.
std::vector<Artwork> ProgramArtwork();

}  // namespace kestrel::artwork
