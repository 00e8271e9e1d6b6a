/*
 * Checks how a snapshot is turned into a screen mode and an anchor point. Each test paints
 * generated reference images onto a plain picture, hands it to the pixel tests as the snapshot and
 * runs the recognition over a search rectangle. The anchor is passed in and changed by the call,
 * so it shows which image decided and has to be reset when one test draws several pictures. The
 * cases cover the play-again checks, the order in which images are tried and the colour tolerance
 * of single rows.
 */
#include "screen/screen_recognition.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.h"
#include "tests/support/pictures.h"

namespace kestrel {
namespace {

using pictures::Paste;
using pictures::Solid;

// Made-up reference images: each number its own pattern of two colours.
Bitmap Pattern(int number) {
  // Images 996 to 998 are tall and narrow, 7 x 25, so their centre is 3 right and 12 down from the
  // corner; the others are 15 x 15.
  const std::int32_t w = number >= 996 && number <= 998 ? 7 : 15;
  const std::int32_t h = number >= 996 && number <= 998 ? 25 : 15;
  // Base colours differ by 120 in at least one channel from image to image.
  constexpr int kNumbers[] = {994, 223, 217, 209, 184, 182, 157, 220, 210,
                              221, 171, 205, 173, 174, 996, 997, 998};
  std::uint32_t i = 0;
  while (i < std::size(kNumbers) && kNumbers[i] != number) ++i;
  // The index i is split into three base-3 digits, one per channel, each worth 0, 120 or 240.
  // Image 157 has index 6, digits 0, 2, 0, and so the base 0x00F000. Numbers not in the list share
  // the index after the last one and differ only in their pattern.
  const std::uint32_t base = (i % 3) * 120 | ((i / 3) % 3) * 120 << 8 | ((i / 9) % 3) * 120 << 16;
  Bitmap b = Solid(w, h, base);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      if ((x * 7 + y * 3 + number) % 5 == 0) b.SetColour(x, y, ~base & 0xFFFFFF);
  return b;
}

class ScreenRecognitionTest : public ::testing::Test {
 protected:
  ScreenRecognitionTest() : references_(&Pattern), tests_(desktop_, references_) {}

  // Centre of image `number` pasted with its centre at (cx, cy).
  void Put(int number, std::int32_t cx, std::int32_t cy) {
    const Bitmap b = Pattern(number);
    Paste(picture_, b, cx - b.width / 2, cy - b.height / 2);
  }
  // The play-again edge at (cx, cy) with its dark band and an orange patch.
  void PutPlayAgain(int number, std::int32_t cx, std::int32_t cy, bool dark = true,
                    bool orange = true) {
    Put(number, cx, cy);
    // The band covers 40 to 139 right of the centre and 6 above to 5 below it. Neither it nor the
    // patch touches the edge image, which reaches only 3 pixels sideways.
    if (dark) Paste(picture_, Solid(100, 12, 0x212121), cx + 40, cy - 6);
    if (orange) Paste(picture_, Solid(8, 8, 0x0096FF), cx + 21, cy + 14);
  }
  ScreenMode Recognise(const Rect& search) {
    tests_.SetSnapshot(picture_);
    return RecogniseScreen(tests_, search, anchor_);
  }

  // Members are built in the order they are declared, and tests_ is constructed from the two above
  // it, so it has to stay below them.
  SimDesktop desktop_;
  ReferenceImages references_;
  PixelTests tests_;
  Bitmap picture_ = Solid(1000, 700, 0x604020);
  Point anchor_{0, 0};
  // Right and bottom are inclusive, hence 999 and 699 for a 1000 x 700 picture.
  const Rect whole_{0, 0, 999, 699};
};

TEST_F(ScreenRecognitionTest, PlayAgainNeedsItsDarkBandAndOrangePatch) {
  struct Case {
    const char* name;
    bool dark, orange;
    ScreenMode expect;
  };
  const Case cases[] = {
      {"edge, band and patch", true, true, kPlayAgainScreen},
      {"no dark band", false, true, kNoScreen},
      {"no orange patch", true, false, kNoScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture_ = Solid(1000, 700, 0x604020);
    // A found edge moves the anchor even when the screen is rejected, so without this reset the
    // point left by one case would satisfy the check of the next.
    anchor_ = {0, 0};
    PutPlayAgain(997, 700, 100, c.dark, c.orange);
    EXPECT_EQ(Recognise(whole_), c.expect);
    EXPECT_EQ(anchor_, (Point{700, 100})) << "a found edge moves the anchor either way";
  }
}

TEST_F(ScreenRecognitionTest, PlayAgainWinsOverScreenOne) {
  Put(994, 100, 100);
  PutPlayAgain(998, 700, 300);
  EXPECT_EQ(Recognise(whole_), kPlayAgainScreen);
  EXPECT_EQ(anchor_, (Point{700, 300}));
}

TEST_F(ScreenRecognitionTest, PlayAgainRefinesTowardsTheFurtherButtons) {
  PutPlayAgain(998, 800, 200);
  // This lands at (600, 340), outside the rectangle searched below, so only the refinement
  // starting from the first edge can reach it.
  Put(996, 800 - 200, 200 + 140);  // inside the first refinement place
  EXPECT_EQ(Recognise({700, 100, 999, 300}), kPlayAgainScreen);
  EXPECT_EQ(anchor_, (Point{600, 340}));

  picture_ = Solid(1000, 700, 0x604020);
  PutPlayAgain(998, 800, 200);
  Put(997, 800 - 500, 200 + 140);  // only at the second place
  EXPECT_EQ(Recognise({700, 100, 999, 300}), kPlayAgainScreen);
  EXPECT_EQ(anchor_, (Point{300, 340}));
  // The second place's search for 998 is outlined for diagnosis.
  ASSERT_FALSE(tests_.Outlines().empty());
  // The rectangle runs from (204, 318) to (365, 364) and so encloses the image put at (300, 340).
  EXPECT_EQ(tests_.Outlines().back().rect, (Rect{800 - 596, 200 + 118, 800 - 435, 200 + 164}));

  picture_ = Solid(1000, 700, 0x604020);
  PutPlayAgain(998, 800, 200);
  EXPECT_EQ(Recognise({700, 100, 999, 300}), kPlayAgainScreen);
  EXPECT_EQ(anchor_, (Point{800, 200})) << "no further button: the first edge stays";
}

TEST_F(ScreenRecognitionTest, TableOrderDecides) {
  struct Case {
    const char* name;
    std::vector<int> images;
    ScreenMode expect;
    int decider;
  };
  // In the rows with two images the decider stands further right, so a search that took the
  // left-most known image would fail them.
  const Case cases[] = {
      {"play screen before pick screen", {210, 157}, kPlayScreen, 157},
      {"second image of a row", {220}, kPlayScreen, 220},
      {"choose-one before rank", {173, 223}, kChooseOneScreen, 223},
      {"screen 10 alone", {205}, kTreasureScreen, 205},
      {"rank alone", {174}, kRankScreen, 174},
      {"nothing known", {}, kNoScreen, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture_ = Solid(1000, 700, 0x604020);
    anchor_ = {0, 0};
    std::int32_t x = 100;
    // Stays at (0, 0) when nothing is drawn, which matches the reset anchor: an unrecognised
    // picture must not move it.
    Point deciderAt{0, 0};
    for (int number : c.images) {
      Put(number, x, 300);
      if (number == c.decider) deciderAt = {x, 300};
      x += 200;
    }
    EXPECT_EQ(Recognise(whole_), c.expect);
    EXPECT_EQ(anchor_, deciderAt);
  }
}

TEST_F(ScreenRecognitionTest, EachRowSearchesWithItsTolerance) {
  // Image 184 shifted by 60 in every channel is still screen 5 (tolerance 80);
  // 182 shifted by 60 is not screen 6 (tolerance 45).
  for (int number : {184, 182}) {
    SCOPED_TRACE(number);
    picture_ = Solid(1000, 700, 0x000000);
    Bitmap shifted = Pattern(number);
    for (std::int32_t y = 0; y < shifted.height; ++y)
      for (std::int32_t x = 0; x < shifted.width; ++x) {
        const std::uint32_t c = shifted.Colour(x, y);
        std::uint32_t moved = 0;
        for (int s : {0, 8, 16}) {
          const std::uint32_t ch = (c >> s) & 0xFF;
          // Moves each channel by exactly 60 without leaving 0 to 255: 240 becomes 180, while 0
          // becomes 60 because subtracting would wrap. The difference is thus within a tolerance
          // of 80 and beyond one of 45.
          moved |= (ch >= 60 ? ch - 60 : ch + 60) << s;
        }
        shifted.SetColour(x, y, moved);
      }
    Paste(picture_, shifted, 400, 300);
    EXPECT_EQ(Recognise(whole_), number == 184 ? kLoadingScreen : kNoScreen);
  }
}

}  // namespace
}  // namespace kestrel
