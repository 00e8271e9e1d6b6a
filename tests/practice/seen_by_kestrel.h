#pragma once

// A rendered practice screen as Kestrel's own code sees it: the real pixel
// tests, locator and recogniser run on the picture, so the practice tests
// judge the table by what Kestrel makes of it and by what the table knows it
// drew, never by a second copy of Kestrel's rules.

#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/sim/sim_desktop.h"
#include "practice/glyph_font.h"
#include "recog/text_recog.h"
#include "screen/pixel_tests.h"
#include "screen/reference_images.h"
#include "screen/screen_recognition.h"
#include "screen/search_phases.h"

namespace kestrel::practice {

struct Located {
  std::int32_t mode;
  Point origin;
  friend bool operator==(const Located&, const Located&) = default;
};

class SeenByKestrel {
 public:
  explicit SeenByKestrel(Bitmap window) { tests_.SetSnapshot(std::move(window)); }

  // The window-relative centre of the first match of reference image
  // `number` in `rect`, or nullopt.
  std::optional<Point> Find(int number, const Rect& rect, std::int32_t tolerance) {
    Point centre;
    if (!tests_.FindTemplate(number, rect, tolerance, centre)) return std::nullopt;
    return centre;
  }
  std::int32_t CountColour(std::uint32_t colour, const Rect& rect, std::int32_t tolerance) const {
    return tests_.CountColour(colour, rect, tolerance);
  }
  // What the locator makes of `search`; nullopt when it finds nothing.
  std::optional<Located> Locate(const Rect& search) {
    Point anchor{0, 0};
    const ScreenMode mode = RecogniseScreen(tests_, search, anchor);
    if (mode == kNoScreen) return std::nullopt;
    return Located{mode, anchor};
  }
  std::optional<Point> PlayAgain(const Rect& search) {
    Point anchor{0, 0};
    return PlayAgainTest(tests_, search, anchor);
  }
  // The text of `rect` as the recogniser reads it with the built-in table.
  std::string ReadText(const Rect& rect, GlyphSet set) {
    const GlyphReading reading = ReadingOf(set);
    recogniser_.SetGlyphSet(static_cast<std::int32_t>(set));
    return recogniser_.ReadText({.rect = rect,
                                 .textColour = reading.textColour,
                                 .backgroundColour = reading.backgroundColour,
                                 .tolerance = reading.tolerance});
  }
  Bitmap Window() const { return tests_.Snapshot(); }

 private:
  // Decoded once for the whole test program.
  static ReferenceImages& References() {
    static ReferenceImages references;
    return references;
  }

  SimDesktop desktop_;
  PixelTests tests_{desktop_, References()};
  TextRecog recogniser_{tests_};
};

// The locator's search regions of a window W x H before the game is found.
inline std::vector<Rect> SearchRegions(std::int32_t width, std::int32_t height) {
  std::vector<Rect> regions;
  for (std::int32_t phase = kFirstSearchPhase; phase <= kLastSearchPhase; ++phase) {
    regions.push_back(SearchRectangle(phase, width, height, {0, 0}));
  }
  return regions;
}

inline bool Inside(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// The shape of a glyph the recogniser cut out of `picture` (after its
// two-colour filter): the columns between the blank ones around it.
inline GlyphShape ShapeIn(const Bitmap& picture, const Rect& box, std::uint32_t textColour) {
  GlyphShape shape;
  shape.width = box.right - box.left - 1;
  shape.height = box.bottom - box.top + 1;
  for (std::int32_t y = box.top; y <= box.bottom; ++y) {
    for (std::int32_t x = box.left + 1; x < box.right; ++x) {
      shape.text.push_back(picture.Colour(x, y) == (textColour & 0xFFFFFF) ? 1 : 0);
    }
  }
  return shape;
}

// The glyphs of a whole strip of paper as the recogniser cuts them.
inline std::vector<GlyphShape> CutGlyphShapes(Bitmap strip, GlyphSet set) {
  const GlyphReading reading = ReadingOf(set);
  const TextReading cut{.rect = {0, 0, strip.width - 1, strip.height - 1},
                        .textColour = reading.textColour,
                        .backgroundColour = reading.backgroundColour,
                        .tolerance = reading.tolerance};
  std::vector<GlyphShape> shapes;
  for (const Rect& box : CutGlyphs(strip, cut))
    shapes.push_back(ShapeIn(strip, box, reading.textColour));
  return shapes;
}

}  // namespace kestrel::practice
