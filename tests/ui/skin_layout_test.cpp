/*
 * Checks the skin geometry and button choices as plain values, with no widget or painter involved.
 * The first test pins the six text rectangles of the full 227 x 328 skin, and the resize tests
 * measure other window sizes against that layout. The remaining tests cover the collapsed view and
 * the bitmaps for each button state.
 */
#include "ui/skin_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/printers.h"

namespace kestrel {
namespace {

TEST(SkinLayoutTest, TextRectanglesOfTheFullSkin) {
  const TextRects rects = TextRectsFor(227, 328);
  const TextRects expect{{
      {9, 307, 152, 324},    // status
      {168, 309, 227, 324},  // clock
      {9, 194, 111, 207},    // spins
      {112, 194, 222, 207},  // unused
      {9, 205, 222, 220},    // coins
      {112, 203, 222, 218},  // unused
  }};
  for (std::size_t i = 0; i < kTextSlotCount; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    EXPECT_EQ(rects[i], expect[i]);
  }
}

TEST(SkinLayoutTest, TextRectanglesFollowTheRightAndBottomEdges) {
  struct Case {
    const char* name;
    std::int32_t width, height;
    std::size_t slot;
    SkinRect expect;
  };
  // Vertical positions follow the bottom edge: collapsing takes 328 - 96 = 232 from each, so the
  // status top goes from 307 to 75. For the 6 extra pixels of width, the status text only moves
  // its right edge (152 to 158), while the other texts move whole: the clock's left goes from 168
  // to 174.
  const Case cases[] = {
      // Collapsed by 232 pixels: the bottom bar keeps its texts.
      {"collapsed status", 227, 96, 0, {9, 75, 152, 92}},
      {"collapsed clock", 227, 96, 1, {168, 77, 227, 92}},
      // Enlarged for a dense screen (233 x 387): 6 wider, 59 taller.
      {"enlarged status", 233, 387, 0, {9, 366, 158, 383}},
      {"enlarged clock", 233, 387, 1, {174, 368, 233, 383}},
      {"enlarged spins", 233, 387, 2, {15, 253, 117, 266}},
      {"enlarged coins", 233, 387, 4, {15, 264, 228, 279}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextRectsFor(c.width, c.height)[c.slot], c.expect);
  }
}

TEST(SkinLayoutTest, AMinimisedWindowKeepsItsTextRectangles) {
  const TextRects full = TextRectsFor(227, 328);
  // A height of zero or less keeps the previous rectangles, whatever the width; a height of 1 is
  // already laid out afresh.
  EXPECT_EQ(TextRectsAfterResize(full, 227, 0), full);
  EXPECT_EQ(TextRectsAfterResize(full, 0, 0), full);
  EXPECT_EQ(TextRectsAfterResize(full, 160, -5), full);
  EXPECT_EQ(TextRectsAfterResize(full, 227, 96), TextRectsFor(227, 96));
  EXPECT_EQ(TextRectsAfterResize(full, 227, 1), TextRectsFor(227, 1));
}

TEST(SkinLayoutTest, ACollapsedWindowShowsTheSkinFromItsOffset) {
  // The expanded flag wins over the offset: only a collapsed window with an offset starts lower.
  EXPECT_EQ(SkinSourceTop(true, 0), 0);
  EXPECT_EQ(SkinSourceTop(true, kCollapsedOffsetPx), 0);
  EXPECT_EQ(SkinSourceTop(false, kCollapsedOffsetPx), 232);
  EXPECT_EQ(SkinSourceTop(false, 0), 0);
}

TEST(SkinLayoutTest, AutoPlayLookPerStateAndWindowHeight) {
  struct Case {
    const char* name;
    bool on, expanded;
    AutoPlayLook expect;
  };
  // Window height matters only while auto-play is off.
  const Case cases[] = {
      {"on, expanded", true, true, {kStopBitmaps, false, false}},
      {"on, collapsed", true, false, {kStopBitmaps, false, false}},
      {"off, expanded", false, true, {kAutoPlayBitmaps, true, true}},
      {"off, collapsed: no hint without the display",
       false,
       false,
       {kAutoPlayBitmaps, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AutoPlayLookFor(c.on, c.expanded), c.expect);
  }
}

TEST(SkinLayoutTest, CollapseButtonNamesTheOtherHeight) {
  EXPECT_EQ(CollapseBitmapsFor(true), (ButtonBitmaps{138, 139, 140, 160}));
  EXPECT_EQ(CollapseBitmapsFor(false), (ButtonBitmaps{141, 142, 143, 161}));
}

}  // namespace
}  // namespace kestrel
