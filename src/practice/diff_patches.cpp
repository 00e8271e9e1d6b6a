/*
 * Finds where two bitmaps of equal size differ and returns a few separate rectangles covering
 * those pixels. DiffPatches has CellBoxes shrink the differences in each grid cell to a tight box,
 * joins neighbouring cells by flood fill, and then merges boxes until no two overlap.
 */
#include "practice/diff_patches.h"

#include <algorithm>
#include <optional>

namespace kestrel::practice {
namespace {

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The tight box of the differing pixels in each grid cell.
std::vector<std::optional<Rect>> CellBoxes(const Bitmap& a, const Bitmap& b, std::int32_t columns,
                                           std::int32_t rows) {
  std::vector<std::optional<Rect>> cells(static_cast<std::size_t>(columns * rows));
  for (std::int32_t y = 0; y < a.height; ++y) {
    for (std::int32_t x = 0; x < a.width; ++x) {
      if (a.Colour(x, y) == b.Colour(x, y)) continue;
      std::optional<Rect>& cell =
          cells[static_cast<std::size_t>((y / kPatchCellPx) * columns + x / kPatchCellPx)];
      // The first differing pixel starts a one-pixel box; later ones stretch it.
      cell = cell ? Union(*cell, {x, y, x, y}) : Rect{x, y, x, y};
    }
  }
  return cells;
}

}  // namespace

// Edges are inclusive, so sharing one pixel counts: 0,0,4,4 overlaps 4,4,8,8 but not 5,0,8,4.
bool Overlap(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::vector<Rect> DiffPatches(const Bitmap& a, const Bitmap& b) {
  // Mismatched or empty bitmaps give the same empty list as identical ones.
  if (a.width != b.width || a.height != b.height || a.Empty()) return {};
  // Rounds up so that a partial cell at the right or bottom edge has its own slot; CellBoxes would
  // otherwise index past the end.
  const std::int32_t columns = (a.width + kPatchCellPx - 1) / kPatchCellPx;
  const std::int32_t rows = (a.height + kPatchCellPx - 1) / kPatchCellPx;
  std::vector<std::optional<Rect>> cells = CellBoxes(a, b, columns, rows);

  // Cells touching each other (corners too) form one cluster.
  std::vector<Rect> patches;
  std::vector<std::int32_t> stack;
  for (std::int32_t start = 0; start < columns * rows; ++start) {
    if (!cells[static_cast<std::size_t>(start)]) continue;
    Rect box = *cells[static_cast<std::size_t>(start)];
    // Clearing a cell marks it as visited, so no cell enters the stack twice and the fill ends.
    cells[static_cast<std::size_t>(start)].reset();
    stack.assign(1, start);
    while (!stack.empty()) {
      const std::int32_t at = stack.back();
      stack.pop_back();
      for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          const std::int32_t cx = at % columns + dx, cy = at / columns + dy;
          // The column test also stops a cell at the end of one row from joining the start of the
          // next.
          if (cx < 0 || cy < 0 || cx >= columns || cy >= rows) continue;
          std::optional<Rect>& next = cells[static_cast<std::size_t>(cy * columns + cx)];
          if (!next) continue;
          box = Union(box, *next);
          next.reset();
          stack.push_back(cy * columns + cx);
        }
      }
    }
    patches.push_back(box);
  }

  // Boxes of separate clusters may still overlap; merge until none do.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < patches.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < patches.size(); ++j) {
        if (!Overlap(patches[i], patches[j])) continue;
        patches[i] = Union(patches[i], patches[j]);
        patches.erase(patches.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
  return patches;
}

}  // namespace kestrel::practice
