/*
 * Checks the model that decides what the small display draws. ShowState stores which buttons are
 * on offer, ShowMove turns the first move of a list into marker places, and NextFrame returns the
 * picture and the markers for one repaint. NextFrame also advances the blink, so the number and
 * order of calls matter: markers alternate between shown and hidden and vanish after a fixed
 * count. The free functions for places, sizes and mapping are tested on their own first.
 */
#include "ui/display_model.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/printers.h"

namespace kestrel {
namespace {

// Rect edges are inclusive, so the width is 799 - 100 + 1 = 700.
constexpr Rect kWide{100, 50, 799, 399};    // 700 x 350
constexpr Rect kSmall{300, 200, 499, 299};  // 200 x 100

// Marks the given positions as offered in an otherwise undecided state. Each position must lie
// within the template, since s[p] is not checked.
StateString StateWithX(std::initializer_list<std::size_t> positions) {
  StateString s = StateTemplate();
  for (std::size_t p : positions) s[p] = 'X';
  return s;
}

TEST(DisplayModelTest, PlaceTable) {
  struct Case {
    std::int32_t position;
    Point expect;
  };
  const Case cases[] = {{0, {60, 60}},  {1, {60, 80}},  {3, {60, 80}},  {7, {60, 80}},
                        {11, {60, 80}}, {12, {60, 61}}, {13, {60, 80}}, {14, {60, 80}},
                        {15, {60, 60}}, {16, {60, 80}}, {21, {60, 80}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position));
    // Stops the test before the next line would read an empty optional.
    ASSERT_TRUE(DisplayPlace(c.position).has_value());
    EXPECT_EQ(*DisplayPlace(c.position), c.expect);
  }
  // Positions run from 0 to 21; one step beyond either end has no place.
  EXPECT_FALSE(DisplayPlace(-1).has_value());
  EXPECT_FALSE(DisplayPlace(22).has_value());
}

TEST(DisplayModelTest, PictureSizeShrinksEachAxisOnItsOwn) {
  struct Case {
    const char* name;
    Rect region;
    PixelSize expect;
  };
  // Width is capped at 210 and height at 160 separately, so proportions are not kept: 700 x 350
  // becomes 210 x 160. Edges are inclusive, so 10 to 219 is exactly 210 wide, and a right edge one
  // below the left one means width 0, which empties the size on both axes.
  const Case cases[] = {
      {"700 x 350", kWide, {210, 160}},
      {"200 x 100 keeps its size", kSmall, {200, 100}},
      {"wide and low", {0, 0, 299, 99}, {210, 100}},
      {"narrow and tall", {0, 0, 99, 399}, {100, 160}},
      {"exactly the limit", {10, 10, 219, 169}, {210, 160}},
      {"one pixel", {0, 0, 0, 0}, {1, 1}},
      {"no width", {10, 10, 9, 100}, {0, 0}},
      {"no height", {10, 10, 100, 5}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PictureSize(c.region), c.expect);
  }
}

TEST(DisplayModelTest, RegionPointsMapIntoThePicture) {
  struct Case {
    const char* name;
    Rect region;
    Point point, expect;
  };
  // The offset from the region's corner is scaled to the picture, then moved by (1, 6), and only
  // the sum is truncated. For the middle point, 350 x 210 / 700 + 1 = 106 and 175 x 160 / 350 + 6
  // = 86. One pixel left of the region, -0.3 + 1 = 0.7 gives 0; truncating before adding would
  // give 1.
  const Case cases[] = {
      {"700 x 350, top-left corner", kWide, {100, 50}, {1, 6}},
      // truncate(699 x 210 / 700 + 1) = 210, truncate(349 x 160 / 350 + 6) = 165
      {"700 x 350, bottom-right corner", kWide, {799, 399}, {210, 165}},
      {"700 x 350, middle", kWide, {450, 225}, {106, 86}},
      {"200 x 100, unscaled", kSmall, {300, 200}, {1, 6}},
      {"200 x 100, far corner", kSmall, {499, 299}, {200, 105}},
      {"200 x 100, inside", kSmall, {345, 267}, {46, 73}},
      {"left of the region truncates toward zero", kWide, {99, 50}, {0, 6}},
      {"no point", kWide, kNoPoint, kNoPoint},
      {"a region with no width", {10, 10, 9, 100}, {10, 10}, kNoPoint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MapIntoDisplay(c.region, c.point), c.expect);
  }
}

TEST(DisplayModelTest, MarkersComeFromTheFirstMoveOnly) {
  struct Case {
    const char* name;
    MoveList moves;
    Point first, second;
    MarkerSlots expect;
  };
  // In kWide these map to (106, 86) and (210, 165), the marker places expected below.
  const Point a{450, 225}, b{799, 399};
  // Move 21 takes its places from the hint points, while the button moves ignore the points and
  // use the fixed table. A move without a place leaves all five slots at kNoPoint.
  const Case cases[] = {
      {"button 7", {7}, a, b, {{{60, 80}, kNoPoint, kNoPoint, kNoPoint, kNoPoint}}},
      {"button 12 then 7", {12, 7}, a, b, {{{60, 61}, kNoPoint, kNoPoint, kNoPoint, kNoPoint}}},
      {"no move", {}, a, b, kNoMarkers},
      {"both hint points", {21}, a, b, {{{106, 86}, {210, 165}, kNoPoint, kNoPoint, kNoPoint}}},
      {"first hint point only",
       {21},
       a,
       kNoPoint,
       {{{106, 86}, kNoPoint, kNoPoint, kNoPoint, kNoPoint}}},
      {"no hint points", {21}, kNoPoint, kNoPoint, kNoMarkers},
      {"hint points then a button",
       {21, 7},
       a,
       b,
       {{{106, 86}, {210, 165}, kNoPoint, kNoPoint, kNoPoint}}},
      {"a move with no place", {22}, a, b, kNoMarkers},
      {"a negative move", {-1}, a, b, kNoMarkers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MarkersForMove(c.moves, kWide, c.first, c.second), c.expect);
  }
}

TEST(DisplayModelTest, FirstOfferedButtonAmongTheFirstSixteen) {
  struct Case {
    const char* name;
    StateString state;
    std::optional<std::size_t> expect;
  };
  // The lowest offered position wins, whatever else is offered. Positions from 16 on have no
  // button picture, so a state with only those counts as offering none.
  const Case cases[] = {
      {"3 and 12", StateWithX({3, 12}), 3u},
      {"12 only", StateWithX({12}), 12u},
      {"0", StateWithX({0, 15}), 0u},
      {"15", StateWithX({15}), 15u},
      {"16 and above never", StateWithX({16, 21}), std::nullopt},
      {"all dots", StateTemplate(), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ButtonPictureSlot(c.state), c.expect);
  }
}

TEST(DisplayModelTest, FrameShowsTheButtonPictureOrElseTheGamePicture) {
  using Picture = DisplayFrame::Picture;
  struct Case {
    const char* name;
    StateString state;
    Rect region;
    Picture picture;
    std::size_t button;
    Point at;
    PixelSize size;
  };
  // A button picture goes to the place from the table and leaves the size at zero. The game
  // picture starts at (1, 6), the same shift that MapIntoDisplay adds, so mapped hint points land
  // on the right spot of it. An empty state gives no picture, unlike a state of all dots.
  const Case cases[] = {
      {"button 3 before 12", StateWithX({3, 12}), kWide, Picture::kButton, 3, {60, 80}, {}},
      {"button 12", StateWithX({12}), kWide, Picture::kButton, 12, {60, 61}, {}},
      {"button 0", StateWithX({0}), kWide, Picture::kButton, 0, {60, 60}, {}},
      {"all dots, 700 x 350", StateTemplate(), kWide, Picture::kGame, 0, {1, 6}, {210, 160}},
      {"all dots, 200 x 100", StateTemplate(), kSmall, Picture::kGame, 0, {1, 6}, {200, 100}},
      {"only 16 and above", StateWithX({18}), kSmall, Picture::kGame, 0, {1, 6}, {200, 100}},
      {"all dots, a region with no width",
       StateTemplate(),
       {5, 5, 4, 4},
       Picture::kNone,
       0,
       {},
       {}},
      {"no state yet", "", kWide, Picture::kNone, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayModel model;
    model.ShowState(c.state);
    const DisplayFrame frame = model.NextFrame(c.region, true);
    EXPECT_EQ(frame.picture, c.picture);
    // The button number has a meaning only when a button picture is shown.
    if (c.picture == Picture::kButton) {
      EXPECT_EQ(frame.button, c.button);
    }
    EXPECT_EQ(frame.at, c.at);
    EXPECT_EQ(frame.size, c.size);
  }
}

// Whether each of the next `repaints` frames draws the marker at `topLeft`.
std::string BlinkOf(DisplayModel& model, bool alwaysHint, int repaints, Point topLeft) {
  // Moves the model on by `repaints` frames, so a second call continues the blink where the first
  // one stopped.
  std::string seen;
  for (int i = 0; i < repaints; ++i) {
    const DisplayFrame frame = model.NextFrame(kWide, alwaysHint);
    const bool drawn = frame.markers.size() == 1 && frame.markers[0] == topLeft;
    // A marker at another place, or more than one, fails here instead of passing as a plain dot.
    EXPECT_TRUE(frame.markers.empty() || drawn) << "repaint " << i;
    seen += drawn ? '#' : '.';
  }
  return seen;
}

TEST(DisplayModelTest, MarkerOfButton7IsDrawnAt48And68) {
  DisplayModel model;
  model.ShowState(StateWithX({7}));
  model.ShowMove({7}, kWide, kNoPoint, kNoPoint);
  // The model keeps the place from the table; the frame gives the marker's top-left corner, 12
  // pixels up and left of it: 60 - 12 = 48 and 80 - 12 = 68.
  EXPECT_EQ(model.Markers()[0], (Point{60, 80}));
  const DisplayFrame frame = model.NextFrame(kWide, true);
  ASSERT_EQ(frame.markers.size(), 1u);
  EXPECT_EQ(frame.markers[0], (Point{48, 68}));
}

TEST(DisplayModelTest, BlinkSequence) {
  struct Case {
    const char* name;
    bool alwaysHint;
    std::string expect;  // '#' where a repaint draws the marker
  };
  const Case cases[] = {
      // Shown at repaints 1, 3, 5 and 7 (counter 0, 2, 4, 6), gone after the seventh.
      {"alwaysHint on", true, "#.#.#.#....."},
      {"alwaysHint off: the first repaint only", false, "#..........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayModel model;
    model.ShowState(StateWithX({7}));
    model.ShowMove({7}, kWide, kNoPoint, kNoPoint);
    EXPECT_EQ(BlinkOf(model, c.alwaysHint, 12, {48, 68}), c.expect);
    // The markers themselves are cleared, not merely hidden, so later repaints have nothing left
    // to blink.
    EXPECT_EQ(model.Markers(), kNoMarkers);
  }
}

TEST(DisplayModelTest, TheSameMoveAgainKeepsThePhaseAndRestartsTheCount) {
  DisplayModel model;
  model.ShowState(StateWithX({7}));
  model.ShowMove({7}, kWide, kNoPoint, kNoPoint);
  EXPECT_EQ(BlinkOf(model, true, 3, {48, 68}), "#.#");  // phase now on
  model.ShowMove({7}, kWide, kNoPoint, kNoPoint);
  EXPECT_TRUE(model.Blink().phase);
  // Phase on means the next repaint hides the marker. Seven repaints follow from a counter of 0,
  // with the marker drawn at the second, fourth and sixth.
  EXPECT_EQ(model.Blink().repaintCounter, 0);
  // Unchanged markers: the blink goes on in its phase, for a full count again.
  EXPECT_EQ(BlinkOf(model, true, 10, {48, 68}), ".#.#.#....");
}

TEST(DisplayModelTest, AChangedMoveStartsVisible) {
  DisplayModel model;
  model.ShowState(StateWithX({7, 12}));
  model.ShowMove({7}, kWide, kNoPoint, kNoPoint);
  EXPECT_EQ(BlinkOf(model, true, 1, {48, 68}), "#");  // phase now on
  model.ShowMove({12}, kWide, kNoPoint, kNoPoint);
  // A new place resets the phase, so the new marker shows at once instead of starting in the
  // hidden half of the blink. Button 12 has place (60, 61), hence the corner (48, 49).
  EXPECT_FALSE(model.Blink().phase);
  EXPECT_EQ(BlinkOf(model, true, 2, {48, 49}), "#.");
}

TEST(DisplayModelTest, TheFirstMoveCountsAsAChange) {
  // Before any move the previous markers are all (0, 0), so even an empty
  // move list changes them and resets the phase.
  DisplayModel model;
  model.ShowState(StateTemplate());
  // A repaint turns the phase even when there is no marker to draw, provided a state is present.
  model.NextFrame(kWide, true);
  ASSERT_TRUE(model.Blink().phase);
  model.ShowMove({}, kWide, kNoPoint, kNoPoint);
  EXPECT_FALSE(model.Blink().phase);
  // The stored markers are now kNoMarkers instead of (0, 0), and the next ShowMove is compared
  // with these.
  EXPECT_EQ(model.Blink().previous, kNoMarkers);
}

TEST(DisplayModelTest, TwoHintMarkersBlinkTogetherInSlotOrder) {
  DisplayModel model;
  model.ShowState(StateTemplate());
  // The points map to (106, 86) and (210, 165); taking 12 off each coordinate gives the corners
  // (94, 74) and (198, 153).
  model.ShowMove({kActOnHintPoints}, kWide, {450, 225}, {799, 399});
  const DisplayFrame first = model.NextFrame(kWide, true);
  ASSERT_EQ(first.markers.size(), 2u);
  EXPECT_EQ(first.markers[0], (Point{94, 74}));
  EXPECT_EQ(first.markers[1], (Point{198, 153}));
  // Both markers share one phase, so the second repaint hides them together.
  EXPECT_TRUE(model.NextFrame(kWide, true).markers.empty());
}

TEST(DisplayModelTest, WithoutAStateOnlyTheBackgroundShowsAndTheBlinkWaits) {
  DisplayModel model;
  model.ShowMove({7}, kWide, kNoPoint, kNoPoint);
  for (int i = 0; i < 3; ++i) {
    const DisplayFrame frame = model.NextFrame(kWide, true);
    EXPECT_EQ(frame.picture, DisplayFrame::Picture::kNone);
    EXPECT_TRUE(frame.markers.empty());
  }
  // Repaints before the first state must not use up the count, or the marker could be gone before
  // it was ever seen.
  EXPECT_EQ(model.Blink().repaintCounter, 0);
  EXPECT_FALSE(model.Blink().phase);
  // The marker waits for the first state.
  model.ShowState(StateWithX({7}));
  // The first repaint with a state draws the marker, because phase and counter are still at their
  // start.
  EXPECT_EQ(BlinkOf(model, true, 2, {48, 68}), "#.");
}

}  // namespace
}  // namespace kestrel
