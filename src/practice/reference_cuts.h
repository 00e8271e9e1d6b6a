#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "practice/table_state.h"

namespace kestrel::practice {

// Where one of Kestrel's reference images is cut from the practice table:
// the screen it shows on and its rectangle there (window-relative, both
// corners included), at exactly the place the locator or reader finds it.
struct ReferenceCut {
  std::int32_t number;
  TableState state;
  Rect rect;
};

// Every reference image of the game's screens: 157, 171-177, 182, 184,
// 205-224 and 994-998.
const std::vector<ReferenceCut>& ReferenceCuts();

// The cut with that number; nullptr for a number that is none of them.
const ReferenceCut* FindReferenceCut(std::int32_t number);

// The image itself: the rectangle cut from its rendered screen.
Bitmap CutReferenceImage(const ReferenceCut& cut);

}  // namespace kestrel::practice
