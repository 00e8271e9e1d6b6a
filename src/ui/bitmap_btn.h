#pragma once

#include <QAbstractButton>
#include <QImage>

#include "ui/button_look.h"

namespace kestrel {

// A push button drawn entirely from one of four pictures: pressed while held
// down, hover while the pointer is over it and one of Kestrel's windows is
// active, disabled, else normal. It shows a pointing hand, takes no keyboard
// focus and sends the usual clicked() signal.
class CBitmapBtn : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CBitmapBtn(QWidget* parent = nullptr);

  // Loads four of Kestrel's built-in bitmaps by number. A number that does
  // not load leaves that picture empty (nothing is drawn for it). Clears the
  // hover state; does not repaint (the owner repaints after changing looks).
  void LoadBitmaps(int normal, int hover, int pressed, int disabled);
  void LoadBitmaps(const ButtonBitmaps& bitmaps);

  const ButtonBitmaps& Bitmaps() const { return bitmaps_; }
  bool IsHover() const { return hover_; }
  // The picture the next paint draws.
  ButtonLook CurrentLook() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void EndHover();

  ButtonBitmaps bitmaps_;
  QImage normal_;
  QImage hoverPicture_;
  QImage pressed_;
  QImage disabled_;
  bool hover_ = false;
};

}  // namespace kestrel
