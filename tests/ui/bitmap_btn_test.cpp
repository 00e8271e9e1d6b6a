/*
 * Sends mouse events to a bitmap button in a small window and checks which of its four bitmaps
 * appears. The look follows from being pressed, hovered or disabled, and hover in turn depends on
 * the pointer, the held button and whether the application is active. Most checks compare the
 * state the button reports as well as the pixels drawn, since one could change without the other.
 * The fixture therefore shows and activates the window before a test begins.
 */
#include "ui/bitmap_btn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "tests/ui/widget_pixels.h"
#include "ui/qt_bitmap.h"
#include "ui/skin_layout.h"

namespace kestrel {
namespace {

using widget_pixels::DifferingPixels;
using widget_pixels::Render;

// Where the button draws nothing this colour must show through, which the test of missing bitmaps
// relies on.
constexpr QRgb kWindowColour = 0x305020;

// A window of Kestrel's with one AUTOPLAY button in it, shown and active.
class BitmapBtnTest : public ::testing::Test {
 protected:
  BitmapBtnTest() {
    window_.resize(140, 80);
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kWindowColour));
    window_.setPalette(palette);
    window_.setAutoFillBackground(true);
    button_->setGeometry(20, 30, kButtonWidthPx, kButtonHeightPx);
    button_->LoadBitmaps(kAutoPlayBitmaps);
    window_.show();
    window_.activateWindow();
    // Hover starts only while the application is active, so without this wait the first move could
    // come too early and be ignored.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  // Delivers the event straight to the button, with `at` in the button's own coordinates, so the
  // real pointer plays no part. `held` names the buttons down after the event: a press includes
  // the left button, a release no longer does.
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(button_->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(button_, &event);
  }
  void MoveTo(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    Send(QEvent::MouseMove, at, Qt::NoButton, held);
  }
  void Press(QPoint at) { Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
  void Release(QPoint at) { Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button_, &leave);
  }

  // The button's place in a render of the whole window.
  QImage Shown() { return Render(window_).copy(button_->geometry()); }
  // How many pixels of the shown button differ from bitmap `number`.
  int DifferenceFrom(int number) {
    return DifferingPixels(Shown(), ResourceImage(number), QPoint(0, 0));
  }

  QWidget window_;
  // The window is the parent and deletes the button.
  CBitmapBtn* button_ = new CBitmapBtn(&window_);
  const QPoint inside_{40, 16};
};

TEST_F(BitmapBtnTest, EachStateShowsItsOwnBitmap) {
  struct Case {
    const char* name;
    std::function<void()> act;
    ButtonLook look;
    int bitmap;
  };
  // The cases share one button and run in order. Disabling it under the pointer keeps bitmap 151,
  // because hover ranks above disabled.
  const Case cases[] = {
      {"untouched", [] {}, ButtonLook::kNormal, 150},
      {"pointer over it", [this] { MoveTo(inside_); }, ButtonLook::kHover, 151},
      {"held down",
       [this] {
         MoveTo(inside_);
         Press(inside_);
       },
       ButtonLook::kPressed, 152},
      {"disabled", [this] { button_->setEnabled(false); }, ButtonLook::kDisabled, 164},
      {"disabled while the pointer is still on it",
       [this] {
         MoveTo(inside_);
         button_->setEnabled(false);
       },
       ButtonLook::kHover, 151},
      {"pointer left again",
       [this] {
         MoveTo(inside_);
         Leave();
       },
       ButtonLook::kNormal, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(button_->CurrentLook(), c.look);
    EXPECT_EQ(DifferenceFrom(c.bitmap), 0);
    // Back to the start for the next case.
    Release(QPoint(-50, -50));
    // The release at (-50, -50) lies outside the button, so a press left over from the case ends
    // without a click; Leave then clears the hover.
    Leave();
    button_->setEnabled(true);
    // Stops the test here, because the later cases would start from a wrong look.
    ASSERT_EQ(button_->CurrentLook(), ButtonLook::kNormal);
  }
}

TEST_F(BitmapBtnTest, AClickShowsPressedThenHoverAgainAndClicksOnce) {
  QSignalSpy clicked(button_, &QAbstractButton::clicked);
  MoveTo(inside_);
  Press(inside_);
  EXPECT_EQ(DifferenceFrom(152), 0);
  // The pointer is still on the button after the release, so hover takes over from pressed without
  // another move.
  Release(inside_);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_TRUE(button_->IsHover());
  EXPECT_EQ(DifferenceFrom(151), 0);
}

TEST_F(BitmapBtnTest, DraggingOutAfterAPressEndsTheHover) {
  MoveTo(inside_);
  Press(inside_);
  // The button is 32 pixels high, so y = 60 lies below it. Neither pressed nor hover remains
  // although the left button is still held, and the normal bitmap returns.
  MoveTo(QPoint(inside_.x(), 60), Qt::LeftButton);
  EXPECT_FALSE(button_->IsHover());
  EXPECT_EQ(DifferenceFrom(150), 0);
  QSignalSpy clicked(button_, &QAbstractButton::clicked);
  Release(QPoint(inside_.x(), 60));
  EXPECT_EQ(clicked.count(), 0);
}

TEST_F(BitmapBtnTest, NoHoverWhileAnotherProgramIsActive) {
  widget_pixels::SetActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  MoveTo(inside_);
  EXPECT_FALSE(button_->IsHover());
  EXPECT_EQ(DifferenceFrom(150), 0);
  // Once Kestrel is active again the next move lights it.
  widget_pixels::SetActiveWindow(&window_);
  ASSERT_EQ(QApplication::activeWindow(), &window_);
  // Activation alone does not light the button; it takes a new move, even at the same place.
  MoveTo(inside_);
  EXPECT_TRUE(button_->IsHover());
}

TEST_F(BitmapBtnTest, ADragFromOutsideStartsNoHover) {
  // The left button went down somewhere else, so arriving on the button with it held must not
  // light it.
  MoveTo(inside_, Qt::LeftButton);
  EXPECT_FALSE(button_->IsHover());
  EXPECT_EQ(DifferenceFrom(150), 0);
}

TEST_F(BitmapBtnTest, LosingTheActivationEndsTheHover) {
  MoveTo(inside_);
  ASSERT_TRUE(button_->IsHover());
  // No mouse event follows here: the change of activation itself has to end the hover and repaint.
  widget_pixels::SetActiveWindow(nullptr);
  EXPECT_FALSE(button_->IsHover());
  EXPECT_EQ(DifferenceFrom(150), 0);
}

TEST_F(BitmapBtnTest, LoadBitmapsClearsTheHoverUntilTheNextMove) {
  MoveTo(inside_);
  ASSERT_TRUE(button_->IsHover());
  // The pointer has not moved, yet the new set starts with its normal bitmap 153. The next move
  // sets hover again and brings 154.
  button_->LoadBitmaps(kStopBitmaps);
  EXPECT_FALSE(button_->IsHover());
  EXPECT_EQ(button_->Bitmaps(), kStopBitmaps);
  EXPECT_EQ(DifferenceFrom(153), 0);
  MoveTo(inside_);
  EXPECT_EQ(DifferenceFrom(154), 0);
}

TEST_F(BitmapBtnTest, AMissingBitmapDrawsNothing) {
  // None of these numbers has a bitmap behind it, so the button's area must match the plain window
  // colour exactly.
  button_->LoadBitmaps(99999, 99998, 99997, 99996);
  const QImage shown = Shown();
  QImage background(shown.size(), QImage::Format_RGB32);
  background.fill(kWindowColour);
  EXPECT_EQ(DifferingPixels(shown, background, QPoint(0, 0)), 0);
}

TEST_F(BitmapBtnTest, PointingHandAndNoKeyboardFocus) {
  EXPECT_EQ(button_->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(button_->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(button_->sizeHint(), QSize(95, 32));
}

}  // namespace
}  // namespace kestrel
