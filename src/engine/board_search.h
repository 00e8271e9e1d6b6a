#pragma once

#include <optional>

#include "engine/play_types.h"
#include "platform/geometry.h"

namespace kestrel {

inline constexpr std::size_t kBoardRowLength = 5;

struct BoardSearchResult {
  Point first = kNoPoint;       // the value for the first hint point
  std::optional<Point> second;  // the odd cell, when a move was found
};

// Scans a board of rows of five for three cells in a row where one differs and
// the cell above the odd one matches the other two. The last row is tried
// first, within a row the rightmost triple first, within a triple the odd
// cell on the left, then in the middle, then on the right. On a match the
// answer is `movePoint` with the odd cell as the second point; otherwise
// (-1, -1) and no second point.
BoardSearchResult SearchBoard(const BoardList& board, Point movePoint);

// True when the lists differ in length or in any cell at the same index.
bool BoardsDiffer(const BoardList& a, const BoardList& b);

}  // namespace kestrel
