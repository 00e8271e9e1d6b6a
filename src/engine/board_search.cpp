#include "engine/board_search.h"

namespace kestrel {
namespace {

// Odd cell of the triple ending at `last`, or -1 when no pattern holds.
// `above` is the distance to the same column of the previous row.
std::ptrdiff_t OddCellOfTriple(const BoardList& board, std::ptrdiff_t last) {
  constexpr std::ptrdiff_t above = static_cast<std::ptrdiff_t>(kBoardRowLength);
  auto symbol = [&](std::ptrdiff_t i) { return board[static_cast<std::size_t>(i)].symbol; };
  const std::ptrdiff_t left = last - 2;
  const std::ptrdiff_t middle = last - 1;

  // Odd cell on the left.
  if (left - above >= 0) {
    const auto s = symbol(last);
    if (symbol(middle) == s && symbol(left - above) == s && symbol(left) != s) return left;
  }
  // Odd cell in the middle.
  if (middle - above >= 0) {
    const auto s = symbol(last);
    if (symbol(left) == s && symbol(middle - above) == s && symbol(middle) != s) return middle;
  }
  // Odd cell on the right.
  if (last - above >= 0) {
    const auto s = symbol(last - above);
    if (symbol(middle) == s && symbol(left) == s && symbol(last) != s) return last;
  }
  return -1;
}

}  // namespace

BoardSearchResult SearchBoard(const BoardList& board, Point movePoint) {
  const auto n = static_cast<std::ptrdiff_t>(board.size());
  constexpr auto row = static_cast<std::ptrdiff_t>(kBoardRowLength);
  for (std::ptrdiff_t last = n - 1; last >= 2; --last) {
    if (last / row != (last - 2) / row) continue;  // the triple must lie in one row
    const std::ptrdiff_t odd = OddCellOfTriple(board, last);
    if (odd >= 0) return {movePoint, board[static_cast<std::size_t>(odd)].Position()};
  }
  return {};
}

bool BoardsDiffer(const BoardList& a, const BoardList& b) {
  return a != b;
}

}  // namespace kestrel
