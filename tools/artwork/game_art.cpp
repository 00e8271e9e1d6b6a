// The reference images of the game's screens.

#include "tools/artwork/artwork.h"

namespace kestrel::artwork {

std::vector<Artwork> GameArtwork() { return {}; }

}  // namespace kestrel::artwork
