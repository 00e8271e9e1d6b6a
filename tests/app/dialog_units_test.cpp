#include "app/dialog_units.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// The base units of the 8-point font these layouts were drawn with.
constexpr DialogBaseUnits kClassicUnits{6, 13};

TEST(DialogUnitsTest, BaseUnitsAreTheRoundedAverageLetterWidth) {
  struct Case {
    std::int32_t alphabet;
    std::int32_t height;
    DialogBaseUnits expect;
  };
  const Case cases[] = {
      {312, 13, {6, 13}},  // 6.0
      {337, 16, {6, 16}},  // 6.48
      {338, 16, {7, 16}},  // 6.5 rounds up
      {364, 15, {7, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alphabet);
    EXPECT_EQ(BaseUnitsOf(c.alphabet, c.height), c.expect);
  }
}

TEST(DialogUnitsTest, EachEdgeIsScaledAndRounded) {
  struct Case {
    const char* name;
    DialogRect rect;
    DialogBaseUnits units;
    WindowRect expect;
  };
  const Case cases[] = {
      // 141 * 6 / 4 = 211.5 -> 212; (141 + 89) * 6 / 4 = 345; 61 * 13 / 8 = 99.125 -> 99;
      // 72 * 13 / 8 = 117.
      {"classic web-site link", {141, 61, 89, 11}, kClassicUnits, {212, 99, 345, 117}},
      // 7 * 1.5 = 10.5 -> 11; 117 * 1.5 = 175.5 -> 176.
      {"classic contact link", {7, 61, 110, 11}, kClassicUnits, {11, 99, 176, 117}},
      // 237 * 1.5 = 355.5 and 140 * 13 / 8 = 227.5 round up.
      {"classic About box", {0, 0, 237, 140}, kClassicUnits, {0, 0, 356, 228}},
      {"twice the font", {10, 8, 20, 8}, {12, 26}, {30, 26, 90, 52}},
      // Each edge on its own: 3 * 1.5 = 4.5 -> 5, but 3 + 3 = 6 units -> 9, so the width is 4.
      {"edges, not sizes", {3, 0, 3, 8}, kClassicUnits, {5, 0, 9, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToPixels(c.rect, c.units), c.expect);
  }
}

}  // namespace
}  // namespace kestrel
