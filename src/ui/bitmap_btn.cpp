/*
 * Paints a button from one of four images and keeps a hover flag of its own beside the base
 * class's down and enabled states. Pointer moves go through HoverAfterMove, which may start or end
 * the hover; leaving, losing focus and window deactivation end it through EndHover. These handlers
 * only request a repaint, and paintEvent then picks the image from the state at that time.
 */
#include "ui/bitmap_btn.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "ui/qt_bitmap.h"
#include "ui/skin_layout.h"

namespace kestrel {

CBitmapBtn::CBitmapBtn(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  // Moves are needed without a button held, to see the pointer arrive.
  setMouseTracking(true);
}

void CBitmapBtn::LoadBitmaps(int normal, int hover, int pressed, int disabled) {
  bitmaps_ = {normal, hover, pressed, disabled};
  normal_ = ResourceImage(normal);
  hoverPicture_ = ResourceImage(hover);
  pressed_ = ResourceImage(pressed);
  disabled_ = ResourceImage(disabled);
  // The hover look returns only with a later pointer move, even if the pointer is already over the
  // button.
  hover_ = false;
}

void CBitmapBtn::LoadBitmaps(const ButtonBitmaps& bitmaps) {
  LoadBitmaps(bitmaps.normal, bitmaps.hover, bitmaps.pressed, bitmaps.disabled);
}

ButtonLook CBitmapBtn::CurrentLook() const {
  // Qt clears the down state when a held pointer is dragged off the button, so the pressed look
  // ends there too.
  return ChooseButtonLook(isDown(), hover_, !isEnabled());
}

QSize CBitmapBtn::sizeHint() const {
  return normal_.isNull() ? QSize(kButtonWidthPx, kButtonHeightPx) : normal_.size();
}

void CBitmapBtn::paintEvent(QPaintEvent* /*event*/) {
  const QImage* picture = &normal_;
  switch (CurrentLook()) {
    case ButtonLook::kPressed:
      picture = &pressed_;
      break;
    case ButtonLook::kHover:
      picture = &hoverPicture_;
      break;
    case ButtonLook::kDisabled:
      picture = &disabled_;
      break;
    case ButtonLook::kNormal:
      break;
  }
  if (picture->isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, *picture);
}

void CBitmapBtn::mouseMoveEvent(QMouseEvent* event) {
  QAbstractButton::mouseMoveEvent(event);
  // For move events button() is always NoButton; only buttons() tells what is held.
  const bool primaryHeld = event->buttons().testFlag(Qt::LeftButton);
  const bool appActive = QApplication::activeWindow() != nullptr;
  // While a mouse button is held Qt keeps sending moves here, so the position can lie outside the
  // button.
  const bool over = rect().contains(event->position().toPoint());
  switch (HoverAfterMove(hover_, primaryHeld, appActive, over)) {
    case HoverChange::kStart:
      hover_ = true;
      update();
      break;
    case HoverChange::kEnd:
      EndHover();
      break;
    case HoverChange::kNone:
      break;
  }
}

void CBitmapBtn::leaveEvent(QEvent* event) {
  EndHover();
  QAbstractButton::leaveEvent(event);
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  EndHover();
}

bool CBitmapBtn::event(QEvent* event) {
  // The hover look belongs to an active program: it ends when the button's
  // window loses the activation (Qt passes that on to every child widget).
  if (event->type() == QEvent::WindowDeactivate) EndHover();
  return QAbstractButton::event(event);
}

void CBitmapBtn::EndHover() {
  // Several events can end the same hover; only the first causes a repaint.
  if (!hover_) return;
  hover_ = false;
  update();
}

}  // namespace kestrel
