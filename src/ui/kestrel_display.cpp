/*
 * Connects the display model to Qt: new states and moves go into model_ and request a repaint, and
 * paintEvent asks the model for one frame and draws it. Since each paint advances the blink,
 * repaints from any cause count towards the marker's end.
 */
#include "ui/kestrel_display.h"

#include "engine/play_state.h"
#include "settings/settings.h"
#include "ui/buffer_dc.h"
#include "ui/qt_bitmap.h"

namespace kestrel {

KestrelDisplay::KestrelDisplay(const PlayState& state, const Settings& settings, QWidget* parent,
                               int skinBitmap)
    : QWidget(parent),
      state_(state),
      settings_(settings),
      background_(ResourceImage(skinBitmap)),
      marker_(CTransBmp::FromResource(kMarkerBitmap)) {
  // Every paint covers the whole control.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void KestrelDisplay::ShowState(const StateString& state) {
  model_.ShowState(state);
  update();
}

void KestrelDisplay::ShowMove(const MoveList& moves) {
  // The acquire loads make visible what a thread wrote before a release store of the point read
  // here.
  model_.ShowMove(moves, state_.displayRegion, state_.firstHint.load(std::memory_order_acquire),
                  state_.secondHint.load(std::memory_order_acquire));
  update();
}

void KestrelDisplay::paintEvent(QPaintEvent* /*event*/) {
  // Must live until the last marker is drawn, as its destructor copies the buffer to the widget.
  CBufferDC dc(*this);
  QPainter& painter = dc.Painter();
  const QRect client = dc.ClientRect();
  painter.drawImage(
      QPoint(0, 0), background_,
      QRect(kBackgroundSource.x, kBackgroundSource.y, client.width(), client.height()));

  const DisplayFrame frame = model_.NextFrame(state_.displayRegion, settings_.alwaysHint);
  switch (frame.picture) {
    case DisplayFrame::Picture::kButton:
      CTransBmp::FromBitmap(state_.buttonImageCache[frame.button])
          .Draw(painter, frame.at.x, frame.at.y);
      break;
    case DisplayFrame::Picture::kGame:
      CTransBmp::FromBitmap(state_.displayImage)
          .DrawStretched(painter, frame.at.x, frame.at.y, frame.size.width, frame.size.height);
      break;
    case DisplayFrame::Picture::kNone:
      break;
  }
  // Drawn last so that the markers lie over the picture.
  for (const Point& at : frame.markers) marker_.Draw(painter, at.x, at.y);
}

}  // namespace kestrel
