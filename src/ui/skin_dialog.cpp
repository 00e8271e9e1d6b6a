/*
 * Paints a frameless window from a skin picture, with texts and a badge on top, and keeps its
 * child buttons in step with the auto-play and collapse state. paintEvent draws everything afresh
 * from the stored state, so a change shows only after an update or repaint. Text rectangles and
 * the badge's place are kept in skin coordinates, so code that paints or invalidates them adds
 * topInset_, while the buttons themselves are moved. SetAutoPlayLook reads expanded_, so
 * SetExpanded has to come first when both change.
 */
#include "ui/skin_dialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

#include "engine/play_state.h"
#include "ui/bitmap_btn.h"
#include "ui/qt_bitmap.h"

namespace kestrel {

namespace {

QRect ToQRect(const SkinRect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

CBitmapBtn* MakeButton(QWidget* parent, const QString& text, const SkinRect& place,
                       const ButtonBitmaps& bitmaps) {
  auto* button = new CBitmapBtn(parent);
  button->setText(text);
  button->setGeometry(ToQRect(place));
  button->LoadBitmaps(bitmaps);
  return button;
}

// Tested while still signed: -1 cast to std::size_t would become a huge index into texts_.
bool IsSlot(int slot) {
  return slot >= 0 && slot < static_cast<int>(kTextSlotCount);
}

}  // namespace

CSkinDialog::CSkinDialog(const PlayState& state, QWidget* parent, int skinBitmap)
    : QDialog(parent),
      state_(state),
      skin_(ResourceImage(skinBitmap)),
      font_(TextFont()),
      autoPlay_(MakeButton(this, tr("AutoPlay"), kAutoPlayPlace, kAutoPlayBitmaps)),
      playHint_(MakeButton(this, tr("Play Hint"), kPlayHintPlace, kPlayHintBitmaps)),
      showHint_(MakeButton(this, tr("Show Hint"), kShowHintPlace, kShowHintBitmaps)),
      collapse_(MakeButton(this, tr("Collapse"), kCollapsePlace, kCollapseBitmaps)) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // The skin covers every pixel: nothing needs erasing before a paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(skin_.isNull() ? QSize(kSkinWidthPx, kSkinHeightPx) : skin_.size());
  // A hidden widget gets its resize event only when shown, so the rectangles are set here for any
  // SetText or TextRectangles call before that.
  textRects_ = TextRectsFor(width(), height());
}

CSkinDialog::~CSkinDialog() = default;

QFont CSkinDialog::TextFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  font.setPixelSize(13);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

bool CSkinDialog::SetText(int slot, const QString& text, bool repaint) {
  if (!IsSlot(slot)) return false;
  const auto index = static_cast<std::size_t>(slot);
  texts_[index] = text;
  if (repaint) update(ToQRect(textRects_[index]).translated(0, topInset_));
  return true;
}

bool CSkinDialog::SetText(int slot, const std::string& text, bool repaint) {
  return SetText(slot, QString::fromStdString(text), repaint);
}

QString CSkinDialog::Text(int slot) const {
  return IsSlot(slot) ? texts_[static_cast<std::size_t>(slot)] : QString();
}

void CSkinDialog::SetAutoPlayLook(bool on) {
  const AutoPlayLook look = AutoPlayLookFor(on, expanded_);
  autoPlay_->LoadBitmaps(look.autoPlay);
  showHint_->setEnabled(look.showHintEnabled);
  playHint_->setEnabled(look.playHintEnabled);
  repaint();
}

// Changes the button's pictures only: expanded_, which decides the skin's source row, is left to
// SetExpanded.
void CSkinDialog::SetExpandedLook(bool expanded) {
  collapse_->LoadBitmaps(CollapseBitmapsFor(expanded));
  repaint();
}

void CSkinDialog::EnableShowHint(bool enabled) {
  showHint_->setEnabled(enabled);
}

bool CSkinDialog::IsOverAutoPlayButton(Point screen) const {
  if (!isVisible()) return false;
  // Qt's global coordinates are device-independent pixels.
  const qreal ratio = devicePixelRatioF();
  // At a ratio of 2 the screen point (300, 200) becomes (150, 100).
  const QPoint global(qRound(screen.x / ratio), qRound(screen.y / ratio));
  return QApplication::widgetAt(global) == autoPlay_;
}

void CSkinDialog::InvalidateRankArea() {
  update(ToQRect(kRankPlace).translated(0, topInset_));
}

void CSkinDialog::SetTopInset(std::int32_t px) {
  // The inset is absolute, so only the difference is applied: going from 0 to 24 moves the buttons
  // 24 down, and a second call with 24 moves nothing.
  const std::int32_t delta = px - topInset_;
  // Stored before resize, because resizeEvent subtracts it: 328 + 24 gives a height of 352, and
  // 352 - 24 leaves the text rectangles laid out for 328.
  topInset_ = px;
  for (CBitmapBtn* button : {autoPlay_, playHint_, showHint_, collapse_}) {
    button->move(button->x(), button->y() + delta);
  }
  resize(width(), height() + delta);
  update();
}

void CSkinDialog::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect client = rect();
  // A window larger than the skin (enlarged for a dense screen) is black
  // where the skin ends.
  painter.fillRect(client, Qt::black);
  // Everything below is drawn in the skin's own coordinates.
  painter.translate(0, topInset_);
  // With an offset of 232 and a window 96 pixels high without inset, this takes skin rows 232 to
  // 327.
  const QRect source(0, SkinSourceTop(expanded_, collapsedOffset_), client.width(),
                     client.height() - topInset_);
  painter.drawImage(QPoint(0, 0), skin_, source);

  painter.setFont(font_);
  painter.setPen(Qt::white);
  for (std::size_t i = 0; i < kTextSlotCount; ++i) {
    if (texts_[i].isEmpty()) continue;
    // Without Qt::TextDontClip the text is clipped to its rectangle.
    painter.drawText(ToQRect(textRects_[i]), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     texts_[i]);
  }

  if (!state_.rankImage.Empty()) {
    // Cropped before scaling, so that 15 source rows shrink to 11 and anything outside the 61 x 15
    // corner stays out of the badge.
    const QImage badge = ToQImage(state_.rankImage)
                             .copy(0, 0, kRankSourceWidthPx, kRankSourceHeightPx)
                             .scaled(kRankPlace.Width(), kRankPlace.Height(), Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
    painter.drawImage(kRankPlace.left, kRankPlace.top, badge);
  }
}

void CSkinDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  textRects_ =
      TextRectsAfterResize(textRects_, event->size().width(), event->size().height() - topInset_);
}

void CSkinDialog::mousePressEvent(QMouseEvent* event) {
  // Without a frame the skin is where the window is dragged from.
  if (event->button() == Qt::LeftButton && windowHandle() != nullptr &&
      windowHandle()->startSystemMove()) {
    event->accept();
    return;
  }
  // Reached for other buttons, before a native window exists, or when the platform refuses the
  // move.
  QDialog::mousePressEvent(event);
}

}  // namespace kestrel
