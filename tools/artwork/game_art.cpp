// The reference images of the game's screens, cut from the practice table's
// screens at the places where Kestrel's locator and reader find them.

#include "artwork.h"
#include "practice/reference_cuts.h"

namespace kestrel::artwork {

std::vector<Artwork> GameArtwork() {
  std::vector<Artwork> list;
  for (const practice::ReferenceCut& cut : practice::ReferenceCuts()) {
    list.push_back({cut.number, [&cut] { return practice::CutReferenceImage(cut); }});
  }
  return list;
}

}  // namespace kestrel::artwork
