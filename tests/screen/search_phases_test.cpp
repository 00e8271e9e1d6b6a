// The parts of the window the locator searches, pass by pass.

#include "screen/search_phases.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(SearchPhases, QuartersThenMiddleStripsThenTheSquareAroundTheAnchor) {
  struct Case {
    const char* name;
    std::int32_t phase;
    Rect expect;
  };
  // A 1281 x 901 window: odd sizes show where the halves are cut.
  const Case cases[] = {
      {"top left quarter", 1, {0, 0, 640, 450}},
      {"top right quarter", 2, {640, 0, 1281, 450}},
      {"bottom left quarter", 3, {0, 450, 640, 901}},
      {"bottom right quarter", 4, {640, 450, 1281, 901}},
      {"vertical middle strip", 5, {610, 0, 670, 901}},
      {"horizontal middle strip", 6, {0, 420, 1281, 480}},
      {"stable: the square around the anchor", kStableSearchPhase, {475, 275, 525, 325}},
      {"no pass yet: the square too", 0, {475, 275, 525, 325}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SearchRectangle(c.phase, 1281, 901, {500, 300}), c.expect);
  }
}

}  // namespace
}  // namespace kestrel
