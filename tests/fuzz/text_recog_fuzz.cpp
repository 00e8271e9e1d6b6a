// The glyph recogniser on arbitrary pictures and readings: it reads one
// character per glyph the cutter finds, each a character of the glyph set or
// '.', the glyphs lie inside the picture from left to right, and reading the
// same again gives the same text.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "recog/glyph_code.h"
#include "recog/glyph_table.h"
#include "recog/text_recog.h"
#include "screen/pixel_tests.h"
#include "screen/reference_images.h"
#include "tests/fuzz/fuzz_picture.h"
#include "tests/fuzz/fuzz_support.h"

namespace kestrel {
namespace {

using fuzz::Require;

constexpr std::int32_t kMostWidth = 96;
constexpr std::int32_t kMostHeight = 40;
// Readings reach this far beyond the picture, where the capture is black.
constexpr std::int32_t kReach = 12;
// The built-in glyph sets, and one that does not exist.
constexpr std::int32_t kSets[] = {2001, 2004, 2005, 2013, 1999};

Rect FuzzRect(FuzzedDataProvider& input, std::int32_t width, std::int32_t height) {
  Rect rect;
  rect.left = input.ConsumeIntegralInRange<std::int32_t>(-kReach, width + kReach);
  rect.top = input.ConsumeIntegralInRange<std::int32_t>(-kReach, height + kReach);
  // Sometimes an empty rectangle: right of left, or bottom above top.
  rect.right = input.ConsumeIntegralInRange<std::int32_t>(rect.left - 1, width + kReach);
  rect.bottom = input.ConsumeIntegralInRange<std::int32_t>(rect.top - 1, height + kReach);
  return rect;
}

bool IsSetCharacter(char c, const std::optional<GlyphSet>& set) {
  return set && std::any_of(set->templates.begin(), set->templates.end(),
                            [&](const GlyphTemplate& t) { return t.character == c; });
}

}  // namespace
}  // namespace kestrel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  FuzzedDataProvider input(data, size);
  TextReading reading;
  reading.textColour = input.ConsumeIntegral<std::uint32_t>();
  reading.backgroundColour = input.ConsumeIntegral<std::uint32_t>();
  reading.tolerance = input.ConsumeIntegral<std::int32_t>();
  reading.gap = input.ConsumeIntegral<std::int32_t>();
  reading.trim = input.ConsumeBool();
  const std::int32_t setId = input.PickValueInArray(kSets);
  const std::int32_t width = input.ConsumeIntegralInRange<std::int32_t>(1, kMostWidth);
  const std::int32_t height = input.ConsumeIntegralInRange<std::int32_t>(1, kMostHeight);
  reading.rect = FuzzRect(input, width, height);
  const std::vector<std::uint32_t> palette = fuzz::FuzzPalette(
      input, {reading.textColour & 0xFFFFFF, reading.backgroundColour & 0xFFFFFF});
  const Bitmap picture = fuzz::FuzzPicture(input, width, height, 24, palette);

  static SimDesktop desktop;
  static ReferenceImages references;
  static PixelTests pixels(desktop, references);
  pixels.SetSnapshot(picture);
  TextRecog recogniser(pixels);
  recogniser.SetGlyphSet(setId);
  const std::string text = recogniser.ReadText(reading);
  Require(recogniser.ReadText(reading) == text, "reading the same picture again reads the same");

  Bitmap capture = pixels.CaptureRegion(reading.rect);
  const std::vector<Rect> glyphs =
      capture.Empty() ? std::vector<Rect>{} : CutGlyphs(capture, reading);
  Require(text.size() == glyphs.size(), "one character per glyph");
  const std::optional<GlyphSet> set = FindGlyphSet(BuiltInGlyphTable(), setId);
  for (const char c : text) {
    Require(c == '.' || IsSetCharacter(c, set), "a glyph reads as a character of its set or '.'");
  }
  std::int32_t lastRight = -1;
  for (const Rect& g : glyphs) {
    Require(g.left >= 0 && g.left < g.right && g.right < capture.width, "a glyph lies inside");
    Require(g.top >= 0 && g.top <= g.bottom && g.bottom < capture.height, "a glyph lies inside");
    Require(g.left >= lastRight, "glyphs follow one another from left to right");
    lastRight = g.right;
  }
  return 0;
}
