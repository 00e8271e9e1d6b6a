/*
 * Checks what the display widget paints by rendering it to an image and comparing that with the
 * part of the skin it covers. A test writes regions, pictures and hint points into the shared play
 * state, then calls ShowState for the picture and ShowMove for the marker. Once a state has been
 * shown, a Render counts as one repaint, and that count drives the blinking, so the number and
 * order of renders decide whether a marker is seen. Positions are in the widget's own coordinates.
 */
#include "ui/kestrel_display.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/play_state.h"
#include "settings/settings.h"
#include "tests/support/pictures.h"
#include "tests/ui/printers.h"
#include "tests/ui/widget_pixels.h"
#include "ui/qt_bitmap.h"
#include "ui/skin_layout.h"

namespace kestrel {
namespace {

using widget_pixels::DifferenceBounds;
using widget_pixels::OpaqueBounds;
using widget_pixels::Render;
using widget_pixels::Rgb;
using widget_pixels::ShowsAt;

// Both edges belong to the rectangle, so the width is 799 - 100 + 1 = 700.
constexpr Rect kWide{100, 50, 799, 399};    // 700 x 350
constexpr Rect kSmall{300, 200, 499, 299};  // 200 x 100

StateString StateWithX(std::initializer_list<std::size_t> positions) {
  // Positions not listed keep the template's character. Each listed one must be a valid index of
  // the template.
  StateString s = StateTemplate();
  for (std::size_t p : positions) s[p] = 'X';
  return s;
}

// Left half blue, right half red, a white square in the middle of the blue.
Bitmap GamePicture(const Rect& region) {
  const std::int32_t w = region.Width(), h = region.Height();
  // Bitmap colours hold red in the lowest byte, so 0x0000C0 is red and 0xC00000 is blue. Later
  // pastes cover earlier ones: at 700 x 350 the blue is 350 wide and the white square is 116 x 116
  // at (116, 116).
  Bitmap b = pictures::Solid(w, h, 0x0000C0);
  pictures::Paste(b, pictures::Solid(w / 2, h, 0xC00000), 0, 0);
  pictures::Paste(b, pictures::Solid(w / 6, h / 3, 0xFFFFFF), w / 6, h / 3);
  return b;
}

class KestrelDisplayTest : public ::testing::Test {
 protected:
  KestrelDisplayTest() {
    display_.resize(kDisplayPlace.Width(), kDisplayPlace.Height());
    // This cut of the skin is what the display shows when it draws nothing of its own, so any
    // difference from it is the display's drawing.
    background_ = ResourceImage(kSkinBitmap).copy(8, 11, 212, 177);
  }

  bool ShowsBackgroundAt(const QImage& shown, int x, int y) {
    return Rgb(shown, x, y) == Rgb(background_, x, y);
  }
  bool MarkerAt(const QImage& shown, QPoint topLeft) {
    return ShowsAt(shown, ResourceImage(158), topLeft);
  }

  // The display works on these two objects while tests change them, so they are declared before
  // it: they are built first and destroyed last.
  PlayState state_;
  Settings settings_;
  KestrelDisplay display_{state_, settings_};
  QImage background_;
};

TEST_F(KestrelDisplayTest, BeforeTheFirstStateOnlyTheSkinShows) {
  state_.displayRegion = kWide;
  state_.displayImage = GamePicture(kWide);
  display_.ShowMove({7});
  // A picture and a move are both ready, yet nothing is drawn and the repaint is not counted until
  // ShowState has been called. An empty QRect means that no pixel differs.
  EXPECT_EQ(DifferenceBounds(Render(display_), background_), QRect());
  EXPECT_EQ(display_.Model().Blink().repaintCounter, 0);
}

TEST_F(KestrelDisplayTest, EachRenderIsOneRepaint) {
  display_.ShowState(StateTemplate());
  display_.ShowMove({7});
  for (int i = 1; i <= 3; ++i) {
    // The blink patterns tested below rely on this: a second paint event inside one Render would
    // shift them.
    Render(display_);
    EXPECT_EQ(display_.Model().Blink().repaintCounter, i);
  }
}

TEST_F(KestrelDisplayTest, ShowsTheFirstOfferedButtonsPicture) {
  state_.buttonImageCache[3] = pictures::Marker(40, 20);  // has a white bar
  state_.buttonImageCache[12] = pictures::Solid(30, 10, 0x0000FF);
  state_.displayRegion = kWide;
  state_.displayImage = GamePicture(kWide);
  display_.ShowState(StateWithX({3, 12}));
  const QImage shown = Render(display_);
  EXPECT_TRUE(ShowsAt(shown, ToQImage(state_.buttonImageCache[3]), {60, 80}));
  EXPECT_TRUE(ShowsBackgroundAt(shown, 65, 90));  // through the white bar
  EXPECT_TRUE(ShowsBackgroundAt(shown, 70, 65));  // no picture of button 12
  EXPECT_TRUE(ShowsBackgroundAt(shown, 5, 10));   // no game picture
  EXPECT_EQ(DifferenceBounds(shown, background_), QRect(60, 80, 40, 20));

  // Both pictures are still cached, so it is the state string alone that now selects button 12.
  display_.ShowState(StateWithX({12}));
  EXPECT_EQ(DifferenceBounds(Render(display_), background_), QRect(60, 61, 30, 10));
}

TEST_F(KestrelDisplayTest, A700By350RegionIsShrunkTo210By160) {
  state_.displayRegion = kWide;
  state_.displayImage = GamePicture(kWide);
  display_.ShowState(StateTemplate());
  const QImage shown = Render(display_);
  // Width and height are scaled separately, by 210 / 700 and 160 / 350, so the proportions are not
  // kept. The picture covers x 1 to 210 and y 6 to 165.
  EXPECT_EQ(DifferenceBounds(shown, background_), QRect(1, 6, 210, 160));
  EXPECT_EQ(Rgb(shown, 1, 6), qRgb(0, 0, 0xC0) & 0xFFFFFF);
  EXPECT_EQ(Rgb(shown, 100, 160), qRgb(0, 0, 0xC0) & 0xFFFFFF);  // left half blue
  EXPECT_EQ(Rgb(shown, 110, 10), qRgb(0xC0, 0, 0) & 0xFFFFFF);   // right half red
  EXPECT_EQ(Rgb(shown, 210, 165), qRgb(0xC0, 0, 0) & 0xFFFFFF);  // the last pixel of it
  // The white square, scaled to 35 x 53 at (36, 59), lets the skin through.
  EXPECT_TRUE(ShowsBackgroundAt(shown, 50, 80));
  EXPECT_TRUE(ShowsBackgroundAt(shown, 40, 62));
}

TEST_F(KestrelDisplayTest, A200By100RegionIsShownUnscaled) {
  state_.displayRegion = kSmall;
  Bitmap picture = GamePicture(kSmall);
  // Single dots in every third column would be lost or smeared by scaling, so they make the
  // comparison below strict.
  for (std::int32_t x = 0; x < 200; x += 3) picture.SetColour(x, 7, 0x123456);  // fine detail
  state_.displayImage = picture;
  display_.ShowState(StateTemplate());
  const QImage shown = Render(display_);
  EXPECT_TRUE(ShowsAt(shown, ToQImage(picture), {1, 6}));
  EXPECT_EQ(DifferenceBounds(shown, background_), QRect(1, 6, 200, 100));
}

TEST_F(KestrelDisplayTest, MarkerOfButton7At48And68) {
  display_.ShowState(StateWithX({7}));  // no cached picture: the skin under the marker
  display_.ShowMove({7});
  const QImage shown = Render(display_);
  EXPECT_TRUE(MarkerAt(shown, {48, 68}));
  EXPECT_EQ(DifferenceBounds(shown, background_), OpaqueBounds(ResourceImage(158), {48, 68}));
}

TEST_F(KestrelDisplayTest, MarkerBlinks) {
  struct Case {
    const char* name;
    bool alwaysHint;
    std::string expect;  // '#' where a repaint shows the marker
  };
  const Case cases[] = {
      {"alwaysHint on: four times, then gone", true, "#.#.#.#..."},
      {"alwaysHint off: once", false, "#........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.alwaysHint = c.alwaysHint;
    display_.ShowState(StateWithX({7}));
    display_.ShowMove({7});
    std::string seen;
    for (std::size_t i = 0; i < c.expect.size(); ++i) {
      const QImage shown = Render(display_);
      const bool marker = MarkerAt(shown, {48, 68});
      // A repaint must show the whole marker or nothing. Without this check a partly drawn marker
      // would be recorded as hidden.
      EXPECT_TRUE(marker || DifferenceBounds(shown, background_).isEmpty()) << "repaint " << i;
      seen += marker ? '#' : '.';
    }
    EXPECT_EQ(seen, c.expect);
    display_.ShowMove({});  // a different placement: the next case starts visible
  }
}

TEST_F(KestrelDisplayTest, HintPointsAreMarkedWhereTheyShowInThePicture) {
  state_.displayRegion = kWide;
  display_.ShowState(StateTemplate());  // no display image: the skin under the markers
  // Across, 1 + (450 - 100) * 210 / 700 = 106; down, 6 + (225 - 50) * 160 / 350 = 86. The marker's
  // image starts 12 pixels further left and up, at (94, 74).
  state_.firstHint = Point{450, 225};   // -> (106, 86)
  // Fractions are dropped: 699 * 210 / 700 is 209.7, giving 1 + 209 = 210, which is still inside
  // the picture.
  state_.secondHint = Point{799, 399};  // the corner -> (210, 165)
  display_.ShowMove({kActOnHintPoints});
  const QImage shown = Render(display_);
  EXPECT_TRUE(MarkerAt(shown, {94, 74}));
  EXPECT_TRUE(MarkerAt(shown, {198, 153}));

  state_.secondHint = kNoPoint;
  // The move is the same as before, yet the next repaint shows the marker instead of the dark
  // phase, so the blink has started again.
  display_.ShowMove({kActOnHintPoints});
  const QImage one = Render(display_);
  EXPECT_TRUE(MarkerAt(one, {94, 74}));
  EXPECT_EQ(DifferenceBounds(one, background_), OpaqueBounds(ResourceImage(158), {94, 74}));
}

}  // namespace
}  // namespace kestrel
