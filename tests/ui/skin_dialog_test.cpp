/*
 * Checks the main window's skin, buttons, texts and rank badge by rendering the dialog and
 * comparing pixels with the resource bitmaps or with an earlier render. Most tests take a blank
 * render, change one thing and use the bounds of the difference to see where it was drawn. The
 * collapsed look is built from separate steps, namely the offset, the expanded flag, the button
 * positions and the window size, which must agree with each other. Button states are recognised by
 * the number of the bitmap shown.
 */
#include "ui/skin_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QResizeEvent>
#include <QTest>
#include <string>

#include "engine/play_state.h"
#include "tests/ui/printers.h"
#include "tests/ui/widget_pixels.h"
#include "ui/bitmap_btn.h"
#include "ui/qt_bitmap.h"

namespace kestrel {
namespace {

using widget_pixels::DifferenceBounds;
using widget_pixels::DifferingPixels;
using widget_pixels::Render;
using widget_pixels::Rgb;

// QRect takes a width and height where SkinRect holds its right and bottom edges, so the edges
// cannot be passed on directly.
QRect ToQRect(const SkinRect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

// A button expected in the window: where its top-left corner lies and which resource bitmap it
// shows there.
struct ButtonShown {
  SkinRect place;
  int bitmap;
};

// What the window should show: the skin from row `skinTop`, and the given
// button bitmaps at their places.
QImage Expected(QSize size, int skinTop, std::initializer_list<ButtonShown> buttons) {
  // The image starts black, so a window area that the skin does not reach would have to be black
  // too. The skin is copied unscaled and the buttons are drawn over it, in the order given.
  QImage expected(size, QImage::Format_RGB32);
  expected.fill(Qt::black);
  QPainter painter(&expected);
  painter.drawImage(QPoint(0, 0), ResourceImage(kSkinBitmap),
                    QRect(0, skinTop, size.width(), size.height()));
  for (const ButtonShown& b : buttons) {
    painter.drawImage(QPoint(b.place.left, b.place.top), ResourceImage(b.bitmap));
  }
  return expected;
}

class SkinDialogTest : public ::testing::Test {
 protected:
  SkinDialogTest() {
    dialog_.move(300, 200);
    dialog_.show();
    // Waiting lets the window system deliver the first show and resize events before a test sends
    // its own. This is an EXPECT because GoogleTest's fatal assertions cannot be used in a
    // constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }

  // How many pixels at `place` differ from bitmap `number`.
  int ButtonDifference(const QImage& shown, const SkinRect& place, int number) {
    return DifferingPixels(shown, ResourceImage(number), QPoint(place.left, place.top));
  }

  // The dialog works on this state, so it is declared first and outlives the dialog.
  PlayState state_;
  CSkinDialog dialog_{state_};
};

TEST_F(SkinDialogTest, SkinAndButtonsFillTheWindow) {
  EXPECT_EQ(dialog_.size(), QSize(227, 328));
  EXPECT_TRUE(dialog_.windowFlags().testFlag(Qt::FramelessWindowHint));
  const QImage expected = Expected(
      {227, 328}, 0,
      {{kShowHintPlace, 147}, {kPlayHintPlace, 144}, {kAutoPlayPlace, 150}, {kCollapsePlace, 138}});
  EXPECT_EQ(DifferenceBounds(Render(dialog_), expected), QRect());
}

TEST_F(SkinDialogTest, EachTextIsDrawnInWhiteInsideItsRectangle) {
  ASSERT_EQ(dialog_.TextRectangles(), TextRectsFor(227, 328));
  // One blank render serves all six slots, which is why each text is cleared again before the next
  // slot is tried.
  const QImage blank = Render(dialog_);
  // Longer than any rectangle is wide: the text must be clipped at the right.
  const QString text = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  for (int slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const QRect rect = ToQRect(dialog_.TextRectangles()[static_cast<std::size_t>(slot)]);
    ASSERT_TRUE(dialog_.SetText(slot, text, true));
    const QImage shown = Render(dialog_);
    ASSERT_TRUE(dialog_.SetText(slot, QString(), true));

    // Only pixels that the text changed are in these bounds, so text spilling out of its rectangle
    // makes the containment check fail.
    const QRect changed = DifferenceBounds(blank, shown);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(rect.contains(changed)) << "changed " << changed.x() << "," << changed.y() << " "
                                        << changed.width() << "x" << changed.height();
    // The small margins allow for the blank space a font leaves around a letter and for a clip
    // that falls between two strokes.
    EXPECT_LE(changed.left(), rect.left() + 2);    // left aligned
    EXPECT_LE(changed.top(), rect.top() + 4);      // top aligned
    EXPECT_GE(changed.right(), rect.right() - 3);  // runs to the clip
    // White letters: their strokes are white or nearly so where smoothed.
    int white = 0;
    for (int y = changed.top(); y <= changed.bottom(); ++y)
      for (int x = changed.left(); x <= changed.right(); ++x) {
        const QRgb p = shown.pixel(x, y);
        // A pixel counts when all three channels reach 200, which leaves out the darker edge
        // pixels of smoothed letters. The comparison adds 1 or 0.
        white += qRed(p) >= 200 && qGreen(p) >= 200 && qBlue(p) >= 200;
      }
    EXPECT_GT(white, 20);
  }
}

TEST_F(SkinDialogTest, TextRectanglesFollowTheWindowSize) {
  dialog_.resize(233, 387);
  // Lets pending events run, so that the resize has been handled before the rectangles are read.
  QTest::qWait(0);
  ASSERT_EQ(dialog_.size(), QSize(233, 387));
  EXPECT_EQ(dialog_.TextRectangles(), TextRectsFor(233, 387));
  const QImage blank = Render(dialog_);
  dialog_.SetText(kClockTextSlot, QStringLiteral("01:02:03"), true);
  const QRect changed = DifferenceBounds(blank, Render(dialog_));
  ASSERT_FALSE(changed.isEmpty());
  // The clock's rectangle moves with the window: it ends at the right edge, 174 + 59 = 233, and
  // four rows above the bottom, 368 + 15 = 383 of 387.
  EXPECT_TRUE(QRect(174, 368, 59, 15).contains(changed));
}

TEST_F(SkinDialogTest, ASizeChangeToHeightZeroKeepsTheTextRectangles) {
  // What a minimised window reports on some systems.
  QResizeEvent minimised(QSize(227, 0), dialog_.size());
  // The event is sent by hand and the widget itself stays 328 high. Height zero must be ignored,
  // or the rectangles would be worked out for a window without rows.
  QApplication::sendEvent(&dialog_, &minimised);
  EXPECT_EQ(dialog_.TextRectangles(), TextRectsFor(227, 328));
  QResizeEvent restored(QSize(227, 96), QSize(227, 0));
  QApplication::sendEvent(&dialog_, &restored);
  // The widget is still 227 x 328 here, so this match shows that the rectangles come from the size
  // in the event.
  EXPECT_EQ(dialog_.TextRectangles(), TextRectsFor(227, 96));
}

TEST_F(SkinDialogTest, SlotsOutsideZeroToFiveAreRefused) {
  dialog_.SetText(0, std::string("Monitoring game..."), false);
  // Covers the first number past the end, one further, a negative one and a distant one. A refused
  // text must neither be readable afterwards nor overwrite slot 0.
  for (int slot : {6, 7, -1, 1000}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(dialog_.SetText(slot, QStringLiteral("lost"), true));
    EXPECT_TRUE(dialog_.Text(slot).isEmpty());
  }
  EXPECT_EQ(dialog_.Text(0), QStringLiteral("Monitoring game..."));
}

TEST_F(SkinDialogTest, TextSetWithoutRepaintShowsAtTheNextPaint) {
  const QImage blank = Render(dialog_);
  EXPECT_TRUE(dialog_.SetText(kSpinsTextSlot, std::string("Spins: 12"), false));
  // The text is stored at once. The false argument only leaves out the repaint request, and Render
  // then paints the window anyway.
  EXPECT_EQ(dialog_.Text(kSpinsTextSlot), QStringLiteral("Spins: 12"));
  const QRect changed = DifferenceBounds(blank, Render(dialog_));
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_TRUE(QRect(9, 194, 102, 13).contains(changed));
}

TEST_F(SkinDialogTest, AutoPlayLookSwapsAutoPlayAndStop) {
  struct Case {
    const char* name;
    bool expanded, on;
    int autoPlay, showHint, playHint;
  };
  // The rows run in order on one dialog, so each starts from the look the previous one left. In
  // the last row auto play ends while collapsed: Play Hint returns to 144, but Show Hint keeps its
  // disabled picture 163.
  const Case cases[] = {
      {"on", true, true, 153, 163, 162},
      {"off again", true, false, 150, 147, 144},
      {"on while collapsed", false, true, 153, 163, 162},
      {"off while collapsed: Show Hint stays disabled", false, false, 150, 163, 144},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_.SetExpanded(c.expanded);
    dialog_.SetAutoPlayLook(c.on);
    // The expected enabled state follows from the expected picture: 147 and 144 are the enabled
    // pictures, 163 and 162 the disabled ones.
    EXPECT_EQ(dialog_.ShowHintButton().isEnabled(), c.showHint == 147);
    EXPECT_EQ(dialog_.PlayHintButton().isEnabled(), c.playHint == 144);
    const QImage shown = Render(dialog_);
    EXPECT_EQ(ButtonDifference(shown, kAutoPlayPlace, c.autoPlay), 0);
    EXPECT_EQ(ButtonDifference(shown, kShowHintPlace, c.showHint), 0);
    EXPECT_EQ(ButtonDifference(shown, kPlayHintPlace, c.playHint), 0);
    EXPECT_EQ(ButtonDifference(shown, kCollapsePlace, 138), 0);
  }
}

TEST_F(SkinDialogTest, ExpandedLookSwapsCollapseAndExpand) {
  dialog_.SetExpandedLook(false);
  EXPECT_EQ(ButtonDifference(Render(dialog_), kCollapsePlace, 141), 0);
  dialog_.SetExpandedLook(true);
  EXPECT_EQ(ButtonDifference(Render(dialog_), kCollapsePlace, 138), 0);
}

TEST_F(SkinDialogTest, ShowHintCanBeEnabledAndDisabledAlone) {
  dialog_.EnableShowHint(false);
  EXPECT_EQ(ButtonDifference(Render(dialog_), kShowHintPlace, 163), 0);
  // Play Hint must not follow when only Show Hint is disabled.
  EXPECT_TRUE(dialog_.PlayHintButton().isEnabled());
  dialog_.EnableShowHint(true);
  EXPECT_EQ(ButtonDifference(Render(dialog_), kShowHintPlace, 147), 0);
}

TEST_F(SkinDialogTest, ACollapsedWindowShowsTheSkinFromRow232) {
  // What the collapse command does: offset, flag, buttons up, window shorter.
  dialog_.SetCollapsedOffset(kCollapsedOffsetPx);
  // The flag and the offset work together: while not expanded, the skin is painted from the offset
  // row instead of row 0.
  dialog_.SetExpanded(false);
  for (CBitmapBtn* b : {&dialog_.ShowHintButton(), &dialog_.PlayHintButton(),
                        &dialog_.AutoPlayButton(), &dialog_.CollapseButton()}) {
    b->move(b->x(), b->y() - kCollapsedOffsetPx);
  }
  dialog_.SetExpandedLook(false);
  dialog_.resize(227, 328 - kCollapsedOffsetPx);
  QTest::qWait(0);
  ASSERT_EQ(dialog_.height(), 96);

  const QImage shown = Render(dialog_);
  const QImage skin = ResourceImage(kSkinBitmap);
  // The last rectangle is the part of the skin to compare, and the point is where it should
  // appear: skin row 232 at window row 0.
  EXPECT_EQ(DifferingPixels(shown, skin, QPoint(0, 0), QRect(0, 232, 227, 1)), 0);
  // Moves a place up by the offset, as the loop above did with the buttons themselves.
  auto up = [](SkinRect r) {
    return SkinRect{r.left, r.top - kCollapsedOffsetPx, r.right, r.bottom - kCollapsedOffsetPx};
  };
  const QImage expected = Expected({227, 96}, 232,
                                   {{up(kShowHintPlace), 147},
                                    {up(kPlayHintPlace), 144},
                                    {up(kAutoPlayPlace), 150},
                                    {up(kCollapsePlace), 141}});
  EXPECT_EQ(DifferenceBounds(shown, expected), QRect());
  // Expanded again, the top row is the skin's own.
  dialog_.SetExpanded(true);
  // Only the top row is compared, because the window is still 96 high and the buttons are still in
  // their collapsed places.
  EXPECT_EQ(DifferingPixels(Render(dialog_), skin, QPoint(0, 0), QRect(0, 0, 227, 1)), 0);
}

TEST_F(SkinDialogTest, RankBadgeIsSqueezedTo61By11At150And204) {
  // Column x, row y of the badge is (4x, 16y, 128); the column and row
  // beyond the shown 61 x 15 are pure green.
  Bitmap badge = Bitmap::Make(62, 16);
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 62; ++x) {
      const bool shown = x < 61 && y < 15;
      // Position is coded in the colour, with red in the lowest byte: column 10, row 3 gives red
      // 40, green 48 and blue 128. The largest values, 4 * 60 = 240 and 16 * 14 = 224, still fit a
      // byte.
      badge.SetColour(
          x, y, shown ? static_cast<std::uint32_t>(0x800000 | (16 * y) << 8 | 4 * x) : 0x00FF00);
    }
  const QImage blank = Render(dialog_);
  state_.rankImage = badge;
  // The picture in the state was replaced directly, so the dialog has to be told that the badge's
  // area needs painting.
  dialog_.InvalidateRankArea();
  const QImage shown = Render(dialog_);

  EXPECT_EQ(DifferenceBounds(blank, shown), QRect(150, 204, 61, 11));
  int lastRow = -1;
  for (int r = 0; r < 11; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    // Green divided by 16 gives back the badge row, so 48 means row 3. A sample from the extra
    // green row or column would fail the colour comparison below.
    const int sourceRow = qGreen(shown.pixel(150, 204 + r)) / 16;
    for (int x = 0; x < 61; ++x) {
      // One to one across, a whole source row down.
      EXPECT_EQ(Rgb(shown, 150 + x, 204 + r), qRgb(4 * x, 16 * sourceRow, 128) & 0xFFFFFF);
    }
    // Fifteen rows go into eleven, so four are skipped, but none may be repeated or out of order.
    // Starting from -1 lets row 0 pass.
    EXPECT_GT(sourceRow, lastRow);
    lastRow = sourceRow;
  }
  EXPECT_EQ(qGreen(shown.pixel(150, 204)), 0);  // the badge's first row on top
  EXPECT_GE(lastRow, 13);                       // and one of its last rows at the bottom
}

TEST_F(SkinDialogTest, NoRankBadgeLeavesTheSkin) {
  const QImage skin = ResourceImage(kSkinBitmap);
  EXPECT_EQ(DifferingPixels(Render(dialog_), skin, QPoint(150, 204), QRect(150, 204, 61, 11)), 0);
}

TEST_F(SkinDialogTest, KnowsWhenAScreenPointIsOverAutoPlay) {
  // Turns a point inside a widget into the screen coordinates that IsOverAutoPlayButton expects.
  const auto screen = [&](const QWidget& w, QPoint at) {
    const QPoint g = w.mapToGlobal(at);
    return Point{g.x(), g.y()};
  };
  EXPECT_TRUE(dialog_.IsOverAutoPlayButton(screen(dialog_.AutoPlayButton(), {47, 16})));
  EXPECT_TRUE(dialog_.IsOverAutoPlayButton(screen(dialog_.AutoPlayButton(), {0, 0})));
  // Column 94 is the last one inside the button, and column 95, tested next, is the first outside.
  EXPECT_TRUE(dialog_.IsOverAutoPlayButton(screen(dialog_.AutoPlayButton(), {94, 31})));
  EXPECT_FALSE(dialog_.IsOverAutoPlayButton(screen(dialog_.AutoPlayButton(), {95, 16})));
  EXPECT_FALSE(dialog_.IsOverAutoPlayButton(screen(dialog_.ShowHintButton(), {47, 16})));
  EXPECT_FALSE(dialog_.IsOverAutoPlayButton(screen(dialog_, {5, 5})));
  EXPECT_FALSE(dialog_.IsOverAutoPlayButton({2000, 2000}));
  dialog_.hide();
  // The same point was accepted above, so a hidden window must be ruled out separately from the
  // position.
  EXPECT_FALSE(dialog_.IsOverAutoPlayButton(screen(dialog_.AutoPlayButton(), {47, 16})));
}

TEST(SkinDialogFontTest, ArialOrItsMetricTwinAt13Pixels) {
  const QFont font = CSkinDialog::TextFont();
  EXPECT_EQ(font.pixelSize(), 13);
  EXPECT_FALSE(font.italic());
  EXPECT_EQ(font.weight(), QFont::Normal);
  // QFont holds the family that was asked for, while QFontInfo tells which one the system really
  // uses.
  const QString family = QFontInfo(font).family();
  EXPECT_TRUE(family == QStringLiteral("Arial") || family == QStringLiteral("Liberation Sans"))
      << family.toStdString();
}

}  // namespace
}  // namespace kestrel
