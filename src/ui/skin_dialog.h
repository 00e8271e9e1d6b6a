#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <string>

#include "platform/geometry.h"
#include "ui/skin_layout.h"

namespace kestrel {

class CBitmapBtn;
struct PlayState;

// The painted main window frame: a frameless dialog whose whole client area
// is the skin picture, four bitmap buttons (AutoPlay, Play Hint, Show Hint,
// Collapse), six short white texts drawn onto the skin and the player's rank
// badge. Collapsed, it shows the skin from the collapsed offset down.
class CSkinDialog : public QDialog {
  Q_OBJECT

 public:
  // Loads the skin (Kestrel's built-in bitmap `skinBitmap`; an unknown number
  // leaves the window black), sizes the window to it, builds the four buttons
  // at their places with their first looks (AUTOPLAY, PLAY HINT, SHOW HINT,
  // COLLAPSE) and starts expanded with empty texts. `state` supplies the rank
  // badge and must outlive the dialog.
  explicit CSkinDialog(const PlayState& state, QWidget* parent = nullptr,
                       int skinBitmap = kSkinBitmap);
  ~CSkinDialog() override;

  // Stores the text of slot 0..5 and, when `repaint` is true, repaints that
  // slot's rectangle; otherwise the text shows at the next paint. Returns
  // false, changing nothing, for any other slot. The second form takes UTF-8.
  bool SetText(int slot, const QString& text, bool repaint);
  bool SetText(int slot, const std::string& text, bool repaint);
  // The text of slot 0..5; empty for any other slot.
  QString Text(int slot) const;
  const TextRects& TextRectangles() const { return textRects_; }

  // On: AutoPlay shows STOP, Show Hint and Play Hint are disabled. Off:
  // AutoPlay shows AUTOPLAY, Play Hint is enabled, Show Hint is enabled only
  // while the window is expanded. Repaints the whole window at once.
  virtual void SetAutoPlayLook(bool on);
  // The Collapse button shows COLLAPSE when expanded, EXPAND otherwise.
  // Repaints the whole window at once.
  virtual void SetExpandedLook(bool expanded);
  void EnableShowHint(bool enabled);
  // Whether the widget under the screen point (in the screen's device pixels)
  // is the AutoPlay button. False while the window is hidden.
  bool IsOverAutoPlayButton(Point screen) const;
  // Repaints the rank badge's area, after the rank image changed.
  void InvalidateRankArea();

  // The window's own state, kept for the collapse and expand command: the
  // skin is drawn from the collapsed offset down while not expanded.
  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded) { expanded_ = expanded; }
  std::int32_t CollapsedOffset() const { return collapsedOffset_; }
  void SetCollapsedOffset(std::int32_t offset) { collapsedOffset_ = offset; }

  CBitmapBtn& AutoPlayButton() { return *autoPlay_; }
  CBitmapBtn& PlayHintButton() { return *playHint_; }
  CBitmapBtn& ShowHintButton() { return *showHint_; }
  CBitmapBtn& CollapseButton() { return *collapse_; }
  const CBitmapBtn& AutoPlayButton() const { return *autoPlay_; }

  // Room above the skin for a menu bar: the skin, texts, badge and buttons
  // move `px` pixels down and the window grows by as much.
  void SetTopInset(std::int32_t px);
  std::int32_t TopInset() const { return topInset_; }

  // The texts' font: Arial at 13 pixels (10 points at 96 dots per inch), or
  // its metric twin Liberation Sans where Arial is not installed.
  static QFont TextFont();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const PlayState& state_;
  QImage skin_;
  QFont font_;
  // Children of the dialog, owned and deleted by it.
  CBitmapBtn* autoPlay_;
  CBitmapBtn* playHint_;
  CBitmapBtn* showHint_;
  CBitmapBtn* collapse_;
  std::array<QString, kTextSlotCount> texts_;
  TextRects textRects_{};
  bool expanded_ = true;
  std::int32_t collapsedOffset_ = 0;
  std::int32_t topInset_ = 0;
};

}  // namespace kestrel
