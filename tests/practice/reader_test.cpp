// The practice table's screens as Kestrel's reader sees them: buttons in
// their rectangles, the colour probes, pick markers and the numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "practice/layout.h"
#include "practice/reference_cuts.h"
#include "practice/render.h"
#include "recog/resource_bitmap.h"
#include "screen/pick_markers.h"
#include "screen/reference_table.h"
#include "tests/practice/seen_by_kestrel.h"

namespace kestrel::practice {
namespace {

// Adds the truncated half size to the top left corner. screen_test.cpp uses the same convention
// the other way round when it puts an image's left edge at origin.x - width / 2, so the two must
// round alike.
Point CentreOf(const Rect& r) {
  return {r.left + r.Width() / 2, r.top + r.Height() / 2};
}

// Where reference image `number` is found relative to the origin of the
// screen it is cut from.
Point CutCentreOffset(int number) {
  // The number must have a cut, as the pointer is used straight away. screen_test.cpp asserts that
  // each image of the reference groups has one.
  const ReferenceCut* cut = FindReferenceCut(number);
  const Point centre = CentreOf(cut->rect);
  const Point origin = OriginOf(cut->state);
  // Subtracting the origin of the state the cut was made from leaves an offset that holds for
  // other states too, wherever their origin lies.
  return {centre.x - origin.x, centre.y - origin.y};
}

// One button and what the search for it must give. `images` is searched in order and the first hit
// wins, while `byFrame` says which of them that hit has to be, so an earlier image matching by
// mistake fails the case.
struct ButtonCase {
  const char* name;
  std::int32_t mode;
  bool bucket, outOfCoins;
  Rect searched;            // relative to the origin
  std::vector<int> images;  // tried in this order
  int tolerance;
  std::vector<int> byFrame;  // the image found in frames 0, 1, 2
  // A rectangle whose right edge lies left of its left edge means there is none to check.
  Rect body;                 // the button's rectangle once found, relative to the centre
  Rect drawn;                // what is drawn there, relative to the centre
};

// Draws each button in each frame and repeats the search for it. For "refill CLAIM" in frame 1,
// image 218 is tried first and must miss, then 219 must be found, centred where it was cut from.
TEST(Reader, FindsEachButtonInItsRectangleInEveryFrame) {
  // Right is -1 and left is 0, so the test `right >= left` below is false and the case skips the
  // comparison of rectangles.
  constexpr Rect kNoMove{0, 0, -1, -1};
  const ButtonCase cases[] = {
      {"welcome PLAY",
       kWelcomeScreen,
       false,
       false,
       kButton1Offset,
       {995},
       25,
       {995, 995, 995},
       {-20, -13, 101, 12},
       kWelcomePlayBody},
      {"refill CLAIM",
       kRefillScreen,
       false,
       false,
       kButton3Offset,
       {218, 219},
       25,
       {218, 219, 219},
       {-12, -12, 101, 12},
       kClaimBody},
      {"refill CONTINUE",
       kRefillScreen,
       false,
       false,
       kButton7Offset,
       {207, 208},
       25,
       {207, 208, 208},
       {-27, -15, 141, 14},
       kContinueBody},
      {"rank GREAT",
       kRankScreen,
       false,
       false,
       kButton14Offset,
       {173, 174},
       25,
       {173, 174, 174},
       {-5, -9, 78, 11},
       kRankButtonBody},
      {"treasure COLLECT",
       kTreasureScreen,
       false,
       false,
       kButton0Offset,
       {172, 175, 206},
       25,
       {172, 175, 206},
       kNoMove,
       kNoMove},
      {"SPIN",
       kPlayScreen,
       false,
       false,
       kSpinOffset,
       {176, 177},
       25,
       {176, 177, 177},
       kNoMove,
       kNoMove},
      {"plus",
       kPlayScreen,
       false,
       false,
       kPlusOffset,
       {211, 212},
       25,
       {211, 212, 212},
       kNoMove,
       kNoMove},
      {"minus",
       kPlayScreen,
       false,
       false,
       kMinusOffset,
       {213, 214},
       25,
       {213, 214, 214},
       kNoMove,
       kNoMove},
      {"out of coins",
       kPlayScreen,
       false,
       true,
       kOutOfCoinsOffset,
       {215, 216},
       5,
       {215, 216, 216},
       kNoMove,
       kNoMove},
      {"bucket",
       kPlayScreen,
       true,
       false,
       kBucketOffset,
       {224},
       25,
       {224, 224, 224},
       kNoMove,
       kNoMove},
  };
  for (const ButtonCase& c : cases) {
    for (std::int32_t frame = 0; frame <= 2; ++frame) {
      SCOPED_TRACE(::testing::Message() << c.name << " frame " << frame);
      TableState state = DefaultTableState(c.mode);
      state.frame = frame;
      state.bucket = c.bucket;
      state.outOfCoins = c.outOfCoins;
      const Bitmap window = RenderScreen(state);
      SeenByKestrel seen(window);
      const Point origin = OriginOf(state);
      int foundImage = 0;
      std::optional<Point> found;
      for (int number : c.images) {
        // The assignment is meant: `found` takes the result of each search, so it is empty after
        // the loop when the last image missed too.
        if ((found = seen.Find(number, At(origin, c.searched), c.tolerance))) {
          foundImage = number;
          break;
        }
      }
      // Has to stop the test, because `found` is dereferenced below.
      ASSERT_TRUE(found.has_value());
      const int expected = c.byFrame[static_cast<std::size_t>(frame)];
      EXPECT_EQ(foundImage, expected);
      // Both sides are window coordinates: the offset of the expected image's cut is moved to this
      // state's origin.
      EXPECT_EQ(*found, At(origin, CutCentreOffset(expected)));
      if (c.body.right >= c.body.left) {
        // `Inside` takes the outer rectangle first, so what is drawn must enclose the whole
        // rectangle derived from the found centre.
        EXPECT_TRUE(Inside(c.drawn, c.body)) << "the new button rectangle is all button";
      }
    }
  }
}

// The counterpart of the "bucket" and "out of coins" cases above, with the same images, rectangles
// and tolerances. It relies on the default state leaving both extras off.
TEST(Reader, FindsNoBucketOrSignWhenTheyAreNotShown) {
  for (std::int32_t frame = 0; frame <= 2; ++frame) {
    SCOPED_TRACE(frame);
    TableState state = DefaultTableState(kPlayScreen);
    state.frame = frame;
    // Pick markers are on the screen as well, so they must not pass for the bucket or the sign.
    state.picks = 5;
    const Bitmap window = RenderScreen(state);
    SeenByKestrel seen(window);
    const Point origin = OriginOf(state);
    EXPECT_FALSE(seen.Find(224, At(origin, kBucketOffset), 25));
    EXPECT_FALSE(seen.Find(215, At(origin, kOutOfCoinsOffset), 5));
    EXPECT_FALSE(seen.Find(216, At(origin, kOutOfCoinsOffset), 5));
  }
}

TEST(Reader, FindsPlayAgainAroundTheOrigin) {
  for (PlayAgainLayout layout :
       {PlayAgainLayout::kNear, PlayAgainLayout::kFar, PlayAgainLayout::kAlone}) {
    for (std::int32_t frame = 0; frame <= 2; ++frame) {
      SCOPED_TRACE(::testing::Message()
                   << "layout " << static_cast<int>(layout) << " frame " << frame);
      TableState state = DefaultTableState(kPlayAgainScreen);
      state.playAgain = layout;
      state.frame = frame;
      const Bitmap window = RenderScreen(state);
      SeenByKestrel seen(window);
      const Point origin = OriginOf(state);
      // An empty optional never equals a point, so a search that finds nothing fails here as well
      // as one that finds the wrong place.
      EXPECT_EQ(seen.PlayAgain(At(origin, kButton15Offset)), origin);
      // Clicks land in (fx+30, fy-12)-(fx+152, fy+15): all of it button.
      EXPECT_TRUE(Inside(kPlayAgainBodyOffset, {30, -12, 152, 15}));
    }
  }
}

// Pins the threshold of two pixels from both sides: at least two with the mark drawn, none or one
// without it, in each frame.
TEST(Reader, RedMarkCountIsTwoOrMoreExactlyWhenFreeSpinsRun) {
  for (bool shown : {false, true}) {
    for (std::int32_t frame = 0; frame <= 2; ++frame) {
      SCOPED_TRACE(::testing::Message() << (shown ? "shown" : "not shown") << " frame " << frame);
      TableState state = DefaultTableState(kPlayScreen);
      state.redMark = shown;
      state.frame = frame;
      // The other extras are drawn both times, so a pixel of theirs that counted as red would show
      // up in the runs without the mark.
      state.bucket = state.outOfCoins = true;
      const Bitmap window = RenderScreen(state);
      SeenByKestrel seen(window);
      // Red is the lowest byte of a colour, so 0x0101FF is red 255, green 1, blue 1. The last
      // argument is the tolerance, not a count.
      const std::int32_t count =
          seen.CountColour(0x0101FF, At(OriginOf(state), kRedMarkOffset), 25);
      if (shown) {
        EXPECT_GE(count, 2);
      } else {
        EXPECT_LT(count, 2);
      }
    }
  }
}

// The same probe rectangle is counted for both badge places: 25 or more dark pixels mean the badge
// is on the right, fewer mean left. The badge is then read in the rectangle belonging to that
// place.
TEST(Reader, RankProbeTellsTheBadgePlace) {
  for (RankPlace place : {RankPlace::kRight, RankPlace::kLeft}) {
    // One, two and three digits, as the probe has to give the same answer however wide the number
    // is.
    for (std::int32_t rank : {0, 1, 7, 12, 99, 100}) {
      SCOPED_TRACE(::testing::Message()
                   << (place == RankPlace::kRight ? "right" : "left") << " rank " << rank);
      TableState state = DefaultTableState(kRankScreen);
      state.rankPlace = place;
      state.rank = rank;
      const Bitmap window = RenderScreen(state);
      SeenByKestrel seen(window);
      const Point origin = OriginOf(state);
      const std::int32_t dark = seen.CountColour(0x212121, At(origin, kRankProbeOffset), 25);
      if (place == RankPlace::kRight) {
        EXPECT_GE(dark, 25);
      } else {
        EXPECT_LT(dark, 25);
      }
      const Rect badge =
          At(origin, place == RankPlace::kRight ? kRankBadgeRightOffset : kRankBadgeLeftOffset);
      const std::string text = seen.ReadText(badge, GlyphSet::kRank);
      const std::string full = "Rank" + std::to_string(rank);
      // What was read must be a leading part of the full text. A reading longer than the full text
      // fails too, since substr then returns only the full text.
      EXPECT_EQ(text, full.substr(0, text.size()));
      // Sets how much may be missing: "Rank7" must be read whole, as it has 5 characters, while
      // for "Rank100" with 7 the reading "Rank10" is enough.
      EXPECT_GE(text.size(), std::min<std::size_t>(full.size(), 6));
    }
  }
}

// The reader's pick marker search on a whole window.
std::vector<Point> FindPickMarkers(const Bitmap& window, const Rect& area) {
  // Searches with the first image of the marker group and the group's own tolerance.
  const ReferenceGroup& markers = PickMarkers();
  return kestrel::FindPickMarkers(
      ViewOf(window), area, LoadResourceBitmap(markers.images.front().number), markers.tolerance);
}

TEST(Reader, FindsThePickMarkersShown) {
  struct Case {
    const char* name;
    std::int32_t mode;
    std::int32_t picks;
    // Relative to the origin. When empty, the places are left to PickPlacesOf.
    std::vector<Point> places;
    bool outOfCoins;
  };
  const Case cases[] = {
      {"play screen, none", kPlayScreen, 0, {}, false},
      {"play screen, two", kPlayScreen, 2, {}, false},
      {"play screen, three", kPlayScreen, 3, {}, false},
      {"play screen, all fifteen over the sign", kPlayScreen, 15, {}, true},
      {"pick screen, default five", kPickScreen, 5, {}, false},
      {"pick screen, none", kPickScreen, 0, {}, false},
      {"pick screen, places given", kPickScreen, 3, {{100, 60}, {20, 300}, {640, 200}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableState state = DefaultTableState(c.mode);
    state.picks = c.picks;
    state.pickPlaces = c.places;
    state.outOfCoins = c.outOfCoins;
    const Bitmap window = RenderScreen(state);
    const Point origin = OriginOf(state);
    std::vector<Point> expected;
    // Takes the places from the table's own state and moves them to window coordinates, so the
    // expectation follows what was drawn.
    for (const Point& p : PickPlacesOf(state)) expected.push_back(At(origin, p));
    // Comparing vectors compares their order too, and the search reports markers row by row, then
    // from left to right. The places {100, 60}, {20, 300}, {640, 200} therefore become {100, 60},
    // {640, 200}, {20, 300}.
    std::sort(expected.begin(), expected.end(),
              [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    EXPECT_EQ(FindPickMarkers(window, At(origin, kPickAreaOffset)), expected);
  }
}

// Lets the bright pixels of each place vote for a colour name; the name with the most votes must
// be the expected one.
TEST(Reader, ChooseOnePlacesHoldTheFourPlumkins) {
  const TableState state = DefaultTableState(kChooseOneScreen);
  const Bitmap window = RenderScreen(state);
  // Red, blue, yellow, green: the colour most of each place's bright pixels have.
  const char* expected[] = {"red", "blue", "yellow", "green"};
  for (std::size_t i = 0; i < kChoiceOffsets.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    const Rect place = At(OriginOf(state), kChoiceOffsets[i]);
    std::map<std::string, int> votes;
    // Rectangles include their right and bottom edges, hence <= in both loops.
    for (std::int32_t y = place.top; y <= place.bottom; ++y) {
      for (std::int32_t x = place.left; x <= place.right; ++x) {
        const std::uint32_t c = window.Colour(x, y);
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        // Skips greyish pixels, whose strongest and weakest channels are less than 100 apart: 200,
        // 180, 150 differ by 50 and cast no vote.
        if (std::max({r, g, b}) - std::min({r, g, b}) < 100) continue;
        // Yellow has to be tested first, because 255, 200, 0 would otherwise count as red. 200,
        // 100, 50 fails that test and is red; what is left goes to blue or green by the larger of
        // the two.
        ++votes[r > 150 && g > 150 ? "yellow" : r > g && r > b ? "red" : b > g ? "blue" : "green"];
      }
    }
    const auto best =
        std::max_element(votes.begin(), votes.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // With no bright pixel the map is empty and `best` is its end, which must not be dereferenced.
    ASSERT_NE(best, votes.end());
    EXPECT_EQ(best->first, expected[i]);
  }
}

// Reads both numbers back from their fields. A long number may be cut short, but what is read must
// be its leading digits and not too few of them.
TEST(Reader, ReadsTheBetAndTheCoins) {
  struct Case {
    std::int64_t coins;
    std::int32_t bet;
  };
  // 9876543210 does not fit in 32 bits, which is why `coins` is 64 bits wide. The last case puts a
  // seven-digit number in the bet field.
  const Case cases[] = {{25000, 200},  {0, 300},           {7, 500},          {1234567, 2500},
                        {98765, 3000}, {9876543210, 1100}, {4000000, 1234567}};
  for (const Case& c : cases) {
    for (std::int32_t frame = 0; frame <= 2; ++frame) {
      SCOPED_TRACE(::testing::Message()
                   << "coins " << c.coins << " bet " << c.bet << " frame " << frame);
      TableState state = DefaultTableState(kPlayScreen);
      state.coins = c.coins;
      state.bet = c.bet;
      state.frame = frame;
      state.redMark = state.bucket = true;
      const Bitmap window = RenderScreen(state);
      SeenByKestrel seen(window);
      const Point origin = OriginOf(state);
      // As many digits as fit: all of short numbers, the leading ones of long.
      const std::string coins = std::to_string(c.coins), bet = std::to_string(c.bet);
      const std::string readCoins = seen.ReadText(At(origin, kCoinsOffset), GlyphSet::kCoins);
      const std::string readBet = seen.ReadText(At(origin, kBetOffset), GlyphSet::kBet);
      // Compares with at least one digit, so an empty reading is set against "2" for 25000 and
      // fails instead of matching an empty prefix.
      EXPECT_EQ(readCoins, coins.substr(0, std::max<std::size_t>(readCoins.size(), 1)));
      // 25000 must be read with all 5 digits, while 9876543210 needs only its first 7.
      EXPECT_GE(readCoins.size(), std::min<std::size_t>(coins.size(), 7));
      EXPECT_EQ(readBet, bet.substr(0, std::max<std::size_t>(readBet.size(), 1)));
      // The bet field needs 4 digits at most: 200 must be complete, and for 1234567 the reading
      // "1234" is enough.
      EXPECT_GE(readBet.size(), std::min<std::size_t>(bet.size(), 4));
    }
  }
}

}  // namespace
}  // namespace kestrel::practice
