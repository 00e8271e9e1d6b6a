#pragma once

// How far the locator and the reader look around the game origin: what a
// capture of part of the game window must hold so that every answer is the
// one a capture of the whole window gives.

#include "engine/play_types.h"
#include "platform/geometry.h"

namespace kestrel {

// Every point of `r` moved by every offset in `by`: the rectangle that holds
// `by` placed at any point of `r`.
constexpr Rect Spread(const Rect& r, const Rect& by) {
  return {r.left + by.left, r.top + by.top, r.right + by.right, r.bottom + by.bottom};
}

// The smallest rectangle holding both.
constexpr Rect Union(const Rect& a, const Rect& b) {
  return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
          a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// The rectangle, from the game origin, that holds every button of the laid
// out table, and the one of a button (game_locator.cpp).
Rect ButtonTableReach();
Rect ButtonOffsetOf(ButtonSlot slot);

// The rectangle, from the game origin, that every read after a location pass
// looks at (ReadState, ReadBet, ReadCoins, IsRedMarkShown), on the play-again
// screen or on any other (state_reader.cpp).
Rect ReaderReach(bool playAgainScreen);

// The window-relative rectangle a stable location pass around `anchor` and
// the reads after it look at, whatever screen they find (game_locator.cpp).
Rect StableReadArea(Point anchor);

}  // namespace kestrel
