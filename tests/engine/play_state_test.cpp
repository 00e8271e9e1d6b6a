/*
 * Pins the starting values of PlayState and the basic rules of the value types around it: the
 * length of the state template, equality field by field, and rectangles that include both corners.
 * The engine tests build on these, for example on the 22 places and the empty hint points.
 */
#include "engine/play_state.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(PlayState, FreshStateHoldsTheInitialValues) {
  const PlayState state;
  EXPECT_EQ(state.mainWindow, kNoWindow);
  EXPECT_FALSE(state.autoPlay);
  EXPECT_FALSE(state.playHint);
  EXPECT_FALSE(state.thinking.load());
  EXPECT_FALSE(state.optionsChanged);
  EXPECT_FALSE(state.zoomResetPending);
  EXPECT_EQ(state.screenMode, 0);
  EXPECT_EQ(state.movePoint, kNoPoint);
  EXPECT_EQ(state.firstHint.load(), kNoPoint);
  EXPECT_EQ(state.secondHint.load(), kNoPoint);
  // -1 lies before the first entry, so a fresh state has nothing chosen.
  EXPECT_EQ(state.chosenIndex, -1);
  EXPECT_TRUE(state.boardList.empty());
  EXPECT_TRUE(state.choiceList.empty());
  EXPECT_TRUE(state.pickList.empty());
  EXPECT_EQ(state.displayRegion, (Rect{0, 0, 0, 0}));
  EXPECT_TRUE(state.displayImage.Empty());
  EXPECT_TRUE(state.rankImage.Empty());
  for (const Bitmap& b : state.buttonImageCache) EXPECT_TRUE(b.Empty());
}

TEST(PlayTypes, StateTemplateIsTwentyTwoDots) {
  EXPECT_EQ(StateTemplate(), std::string(22, '.'));
  EXPECT_EQ(StateTemplate().size(), kStateLength);
}

TEST(PlayTypes, PointsAndCellsCompareEveryField) {
  EXPECT_EQ((Point{3, 4}), (Point{3, 4}));
  EXPECT_NE((Point{3, 4}), (Point{4, 3}));
  EXPECT_EQ(mainType(1, 2, 3), mainType(1, 2, 3));
  // Each of these lines changes one field, so an equality that skips it fails.
  EXPECT_NE(mainType(1, 2, 3), mainType(9, 2, 3));
  EXPECT_NE(mainType(1, 2, 3), mainType(1, 9, 3));
  EXPECT_NE(mainType(1, 2, 3), mainType(1, 2, 9));
}

TEST(Geometry, RectanglesIncludeBothCorners) {
  const Rect r{10, 20, 19, 20};
  // Both corners count: 19 - 10 + 1 = 10 wide and 20 - 20 + 1 = 1 high.
  EXPECT_EQ(r.Width(), 10);
  EXPECT_EQ(r.Height(), 1);
  EXPECT_TRUE(r.Contains({19, 20}));
  EXPECT_FALSE(r.Contains({20, 20}));
  EXPECT_FALSE(r.Contains({9, 20}));
}

}  // namespace
}  // namespace kestrel
