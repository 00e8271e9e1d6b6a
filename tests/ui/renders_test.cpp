// The main window's look as a person sees it, drawn from practice screens
// that Kestrel's own reader has read, and saved as PNG files under the build
// tree (tests/ui/renders/) to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/sim/sim_desktop.h"
#include "practice/render.h"
#include "screen/game_screen.h"
#include "screen/reference_images.h"
#include "settings/settings.h"
#include "tests/ui/widget_pixels.h"
#include "ui/bitmap_btn.h"
#include "ui/kestrel_display.h"
#include "ui/qt_bitmap.h"
#include "ui/skin_dialog.h"

namespace kestrel {
namespace {

using widget_pixels::Render;
using widget_pixels::SaveRender;
using widget_pixels::ShowsAt;

// Reads practice screen `mode`, shown in a browser window, into `state` with
// Kestrel's own locator and reader; the state string read.
StateString ReadPracticeScreen(std::int32_t mode, PlayState& state) {
  // The desktop, window and reader end with this call. What the tests draw from afterwards is what
  // the reader left in `state`, such as the button pictures, the display region and the game
  // picture.
  SimDesktop desktop({1920, 1080});
  WindowInfo info;
  info.title = "Plumkin Slots - Chromium";
  info.className = "Chromium";
  info.outer = {100, 50, 1380, 950};
  info.visible = true;
  const WindowId browser =
      desktop.AddWindow(info, practice::RenderScreen(practice::DefaultTableState(mode)));
  desktop.SetForeground(browser);
  // The pointer is parked outside the browser window, whose corner is at (100, 50), so it does not
  // rest on the game.
  desktop.SetCursor({5, 5});
  VirtualClock clock;
  ReferenceImages references;
  GameScreen screen(desktop, clock, state, references, {});
  constexpr int kSearchRegions = 6;
  // A single failed call does not yet mean that there is no game, so up to six are made, and the
  // screen is read only after one succeeds. If all fail, the plain template is returned and the
  // callers' assertions stop the test.
  for (int call = 0; call < kSearchRegions; ++call) {
    if (screen.LocateGameArea()) return screen.ReadState();
  }
  return StateTemplate();
}

// The main window as the program puts it together: the skin with its
// buttons, the display at its place and the texts of a running session.
class MainWindowLook : public ::testing::Test {
 protected:
  MainWindowLook() {
    // The place is relative to the dialog, because the display is its child widget.
    display_->setGeometry(kDisplayPlace.left, kDisplayPlace.top, kDisplayPlace.Width(),
                          kDisplayPlace.Height());
    dialog_.SetText(kSpinsTextSlot, std::string("Spins: 128"), false);
    dialog_.SetText(kCoinsTextSlot, std::string("Coins: 24600"), false);
    dialog_.SetText(kClockTextSlot, std::string("00:21:05"), false);
    dialog_.show();
  }

  PlayState state_;
  Settings settings_;
  CSkinDialog dialog_{state_};
  // The dialog is the Qt parent and deletes the display, so there is no delete here. Members are
  // destroyed in reverse order, so the dialog and its display go before the state and settings
  // they use.
  KestrelDisplay* display_ = new KestrelDisplay(state_, settings_, &dialog_);
};

TEST_F(MainWindowLook, PlayScreenWithTheSpinHintBlinking) {
  // The rank screen is read first and the play screen second into the same state, so that the
  // badge from the first is there to be drawn with the buttons of the second.
  ASSERT_EQ(ReadPracticeScreen(11, state_)[14], 'X');  // the rank screen: its badge
  const StateString play = ReadPracticeScreen(8, state_);
  ASSERT_EQ(play[12], 'X');  // SPIN
  dialog_.InvalidateRankArea();
  dialog_.SetText(kStatusTextSlot, std::string("Monitoring game..."), true);
  display_->ShowState(play);
  display_->ShowMove({12});

  const QImage marker = ResourceImage(158);
  // The order matters: the first repaint after ShowMove shows the marker and the second hides it.
  const QImage on = Render(dialog_);
  const QImage off = Render(dialog_);
  SaveRender(on, "main_window_play_marker_on");
  SaveRender(off, "main_window_play_marker_off");
  // SPIN's own picture at its place, the marker on its top-left corner.
  const QPoint display(kDisplayPlace.left, kDisplayPlace.top);
  // Window positions are the display's corner plus the position inside the display. The marker
  // starts 12 pixels left of and above the button's picture: (60 - 12, 61 - 12) = (48, 49).
  EXPECT_TRUE(ShowsAt(off, ToQImage(state_.buttonImageCache[12]), display + QPoint(60, 61)));
  EXPECT_TRUE(ShowsAt(on, marker, display + QPoint(48, 49)));
  EXPECT_FALSE(ShowsAt(off, marker, display + QPoint(48, 49)));
}

TEST_F(MainWindowLook, PickScreenWithTheGamePictureAndAHint) {
  const StateString pick = ReadPracticeScreen(7, state_);
  ASSERT_FALSE(state_.displayImage.Empty());
  ASSERT_FALSE(state_.pickList.empty());
  // The hint point has to be in the state before ShowMove asks for the hint points to be marked.
  state_.firstHint = state_.pickList.front();
  dialog_.SetText(kStatusTextSlot, std::string("Playing..."), true);
  dialog_.SetAutoPlayLook(true);
  display_->ShowState(pick);
  display_->ShowMove({kActOnHintPoints});
  const QImage shown = Render(dialog_);
  SaveRender(shown, "main_window_pick_autoplay");
  // The pick is a point in screen coordinates. It is mapped into the display, then moved by the
  // display's place in the window and back by 12 pixels to reach the marker's corner.
  const Point mark = MapIntoDisplay(state_.displayRegion, state_.pickList.front());
  EXPECT_TRUE(ShowsAt(shown, ResourceImage(158),
                      QPoint(kDisplayPlace.left + mark.x - 12, kDisplayPlace.top + mark.y - 12)));
}

TEST_F(MainWindowLook, PointerOverAutoPlayWhilePlayHintIsHeldDown) {
  widget_pixels::SetActiveWindow(&dialog_);
  // Events go straight to the button, so the real pointer plays no part. The point (40, 16) is in
  // the button's own coordinates and is also given in screen coordinates, as a mouse event needs
  // both.
  auto send = [](QWidget& to, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at(40, 16);
    QMouseEvent event(type, at, to.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&to, &event);
  };
  send(dialog_.AutoPlayButton(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  // No release follows, so the button is still held down when the window is rendered.
  send(dialog_.PlayHintButton(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  const QImage shown = Render(dialog_);
  SaveRender(shown, "main_window_hover_and_pressed");
  const auto shows = [&](const SkinRect& place, int bitmap) {
    return widget_pixels::DifferingPixels(shown, ResourceImage(bitmap),
                                          QPoint(place.left, place.top)) == 0;
  };
  // Hovering turns AutoPlay's 150 into 151 and pressing turns Play Hint's 144 into 146, while the
  // two untouched buttons keep their normal pictures.
  EXPECT_TRUE(shows(kAutoPlayPlace, 151));
  EXPECT_TRUE(shows(kPlayHintPlace, 146));
  EXPECT_TRUE(shows(kShowHintPlace, 147));
  EXPECT_TRUE(shows(kCollapsePlace, 138));
}

TEST_F(MainWindowLook, Collapsed) {
  dialog_.SetText(kStatusTextSlot, std::string("Game Not Found"), true);
  dialog_.SetCollapsedOffset(kCollapsedOffsetPx);
  dialog_.SetExpanded(false);
  // The display is a separate child that the dialog's collapse calls do not hide here, so the test
  // does it.
  display_->hide();
  for (CBitmapBtn* b : {&dialog_.ShowHintButton(), &dialog_.PlayHintButton(),
                        &dialog_.AutoPlayButton(), &dialog_.CollapseButton()}) {
    // The skin is drawn from a lower row when collapsed, so the buttons move up by the same
    // distance to stay on their painted places.
    b->move(b->x(), b->y() - kCollapsedOffsetPx);
  }
  dialog_.EnableShowHint(false);
  dialog_.SetExpandedLook(false);
  dialog_.resize(kSkinWidthPx, kSkinHeightPx - kCollapsedOffsetPx);
  const QImage shown = Render(dialog_);
  SaveRender(shown, "main_window_collapsed");
  // The full height of 328 less the offset of 232 leaves 96 rows.
  EXPECT_EQ(shown.size(), QSize(227, 96));
}

}  // namespace
}  // namespace kestrel
