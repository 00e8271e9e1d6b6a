#pragma once

// Looking at practice screens the way Kestrel does: template searches and
// colour counts on rectangles of a window picture, the locator's order of
// screen modes with their tolerances, and its six search regions.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include <string>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "practice/canvas.h"
#include "practice/glyph_font.h"
#include "recog/resource_bitmap.h"
#include "screen/pixel_view.h"
#include "screen/template_search.h"

namespace kestrel::practice::looking {

// The window-relative centre of the first match of reference image `number`
// in `rect` (parts outside the picture count as black), or nullopt.
inline std::optional<Point> Find(const Bitmap& window, int number, const Rect& rect,
                                 int tolerance) {
  const Bitmap reference = LoadResourceBitmap(number);
  if (reference.Empty()) return std::nullopt;
  const Bitmap part = canvas::Crop(window, rect);
  const auto found = SearchTemplate(ViewOf(part), ViewOf(reference), tolerance);
  if (!found) return std::nullopt;
  return Point{rect.left + found->x, rect.top + found->y};
}

// Pixels of `rect` within `tolerance` of `colour` (0x00BBGGRR) in every channel.
inline std::int32_t CountColour(const Bitmap& window, std::uint32_t colour, const Rect& rect,
                                int tolerance) {
  std::int32_t count = 0;
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
    for (std::int32_t x = rect.left; x <= rect.right; ++x) {
      const std::uint32_t c = window.Colour(x, y);
      auto near = [&](int shift) {
        return std::abs(static_cast<int>((c >> shift) & 0xFF) -
                        static_cast<int>((colour >> shift) & 0xFF)) <= tolerance;
      };
      if (near(0) && near(8) && near(16)) ++count;
    }
  }
  return count;
}

// The locator's six search regions of a window W x H: the quarters, then the
// middle strips (corners included, as the locator takes them).
inline std::array<Rect, 6> SearchRegions(std::int32_t w, std::int32_t h) {
  return {{{0, 0, w / 2, h / 2},
           {w / 2, 0, w, h / 2},
           {0, h / 2, w / 2, h},
           {w / 2, h / 2, w, h},
           {w / 2 - 30, 0, w / 2 + 30, h},
           {0, h / 2 - 30, w, h / 2 + 30}}};
}

inline bool Inside(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// The play-again test in `search`: a button edge (998, else 997, else 996 at
// tolerance 35), 50 dark pixels in the band to its right, 10 orange pixels
// below or above it.
inline std::optional<Point> PlayAgainTest(const Bitmap& window, const Rect& search) {
  std::optional<Point> edge;
  for (int number : {998, 997, 996}) {
    if ((edge = Find(window, number, search, 35))) break;
  }
  if (!edge) return std::nullopt;
  const auto [fx, fy] = *edge;
  const Rect band{fx + 35, fy - 8, fx + 140, fy + 10};
  const bool dark = CountColour(window, 0x212121, band, 5) >= 50 ||
                    CountColour(window, 0x000000, band, 5) >= 50;
  const bool orange = CountColour(window, 0x0096FF, {fx + 20, fy + 12, fx + 30, fy + 28}, 35) >= 10 ||
                      CountColour(window, 0x0096FF, {fx + 20, fy - 23, fx + 30, fy - 7}, 35) >= 10;
  if (!dark || !orange) return std::nullopt;
  return edge;
}

struct Located {
  std::int32_t mode;
  Point origin;
  friend bool operator==(const Located&, const Located&) = default;
};

struct ModeRow {
  std::int32_t mode;
  std::vector<int> images;
  int tolerance;
};

// The screen modes after the play-again test, in the order they are tried.
inline const std::vector<ModeRow>& ModeTable() {
  static const std::vector<ModeRow> table = {
      {1, {994}, 25},      {2, {223}, 25},      {3, {217}, 25},      {4, {209}, 25},
      {5, {184}, 80},      {6, {182}, 45},      {8, {157, 220}, 25}, {7, {210, 221}, 25},
      {10, {171, 205}, 25}, {11, {173, 174}, 25}};
  return table;
}

// What the locator makes of `search`: the play-again test with its two
// refinements first, then the table; nullopt when nothing is found.
inline std::optional<Located> Locate(const Bitmap& window, const Rect& search) {
  if (const auto first = PlayAgainTest(window, search)) {
    Point anchor = *first;
    for (const Rect& offset : {Rect{-278, 117, -116, 165}, Rect{-596, 118, -435, 164}}) {
      const Rect near{anchor.x + offset.left, anchor.y + offset.top, anchor.x + offset.right,
                      anchor.y + offset.bottom};
      std::optional<Point> further;
      for (int number : {998, 997, 996}) {
        if ((further = Find(window, number, near, 35))) break;
      }
      if (further) {
        anchor = *further;
        break;
      }
    }
    return Located{9, anchor};
  }
  for (const ModeRow& row : ModeTable()) {
    for (int number : row.images) {
      if (const auto found = Find(window, number, search, row.tolerance)) {
        return Located{row.mode, *found};
      }
    }
  }
  return std::nullopt;
}

// The tolerance the locator searches a screen mode's images with.
inline int ModeTolerance(std::int32_t mode) {
  if (mode == 9) return 35;
  for (const ModeRow& row : ModeTable()) {
    if (row.mode == mode) return row.tolerance;
  }
  return 0;
}

// The glyphs of `rect` as the recogniser cuts them: pixels within
// `tolerance` of `text` are text; a glyph runs from the blank column before
// its first text column to the next blank column, and keeps the rows that
// hold text (the rectangle's last row is not looked at).
inline std::vector<GlyphShape> CutGlyphs(const Bitmap& window, const Rect& rect,
                                         std::uint32_t text, int tolerance) {
  const std::int32_t w = rect.Width(), h = rect.Height();
  auto isText = [&](std::int32_t x, std::int32_t y) {
    return CountColour(window, text, {rect.left + x, rect.top + y, rect.left + x, rect.top + y},
                       tolerance) == 1;
  };
  auto blank = [&](std::int32_t x) {
    for (std::int32_t y = 0; y < h; ++y) {
      if (isText(x, y)) return false;
    }
    return true;
  };
  std::vector<GlyphShape> glyphs;
  std::int32_t x = 0;
  while (true) {
    std::int32_t a = -1;
    bool seenBlank = false;
    for (std::int32_t c = x; c < w; ++c) {
      if (!seenBlank) {
        seenBlank = blank(c);
      } else if (!blank(c)) {
        a = c - 1;
        break;
      }
    }
    std::int32_t e = -1;
    for (std::int32_t c = a + 1; a >= 0 && c < w; ++c) {
      if (blank(c)) {
        e = c;
        break;
      }
    }
    if (a < 0 || e < 0) break;
    std::int32_t top = -1, bottom = -1;
    for (std::int32_t y = 0; y < h - 1; ++y) {
      for (std::int32_t c = a; c < e; ++c) {
        if (isText(c, y)) {
          if (top < 0) top = y;
          bottom = y;
        }
      }
    }
    GlyphShape shape;
    if (top >= 0) {
      shape.width = e - a - 1;
      shape.height = bottom - top + 1;
      for (std::int32_t y = top; y <= bottom; ++y) {
        for (std::int32_t c = a + 1; c < e; ++c) shape.text.push_back(isText(c, y) ? 1 : 0);
      }
    }
    glyphs.push_back(std::move(shape));
    x = e;  // gap 1: the search goes on from the blank column that ended it
  }
  return glyphs;
}

// The character whose variant of `set` looks exactly like `shape`, or '.'.
inline char CharacterOf(GlyphSet set, const GlyphShape& shape) {
  for (char ch : GlyphOrder(set)) {
    for (std::int32_t v = 0; v < VariantCount(set, ch); ++v) {
      if (ShapeOf(set, ch, v) == shape) return ch;
    }
  }
  return '.';
}

// The text of `rect` read with the set's reading.
inline std::string ReadText(const Bitmap& window, const Rect& rect, GlyphSet set) {
  const GlyphReading reading = ReadingOf(set);
  std::string text;
  for (const GlyphShape& g : CutGlyphs(window, rect, reading.textColour, reading.tolerance)) {
    text += CharacterOf(set, g);
  }
  return text;
}

}  // namespace kestrel::practice::looking
