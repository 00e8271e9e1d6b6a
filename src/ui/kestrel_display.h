#pragma once

#include <QImage>
#include <QWidget>

#include "engine/play_types.h"
#include "ui/display_model.h"
#include "ui/skin_layout.h"
#include "ui/trans_bmp.h"

namespace kestrel {

struct PlayState;
struct Settings;

// The board display: over the skin's DISPLAY panel it shows the picture of
// the first button the game offers, or else a reduced copy of the part of the
// game the reader last captured, and a blinking red marker where the hint
// is. It reads the pictures, the display region and the hint points from the
// play state and alwaysHint from the settings, at every repaint. Each repaint
// is drawn off screen and copied in one step.
class KestrelDisplay : public QWidget {
  Q_OBJECT

 public:
  // `state` and `settings` must outlive the display. `skinBitmap` is the main
  // window's skin, whose part under the display is its background.
  KestrelDisplay(const PlayState& state, const Settings& settings, QWidget* parent = nullptr,
                 int skinBitmap = kSkinBitmap);

  // Keeps a copy of the state string and repaints.
  void ShowState(const StateString& state);
  // Places the markers of the move list's first entry (none for an empty
  // list) and repaints; the blink starts again.
  void ShowMove(const MoveList& moves);

  const DisplayModel& Model() const { return model_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PlayState& state_;
  const Settings& settings_;
  QImage background_;
  CTransBmp marker_;
  DisplayModel model_;
};

}  // namespace kestrel
