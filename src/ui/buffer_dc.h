#pragma once

#include <QImage>
#include <QPainter>

class QWidget;

namespace kestrel {

// Double-buffered painting for a widget's paint event: everything drawn
// through Painter() lands in an off-screen image of the widget's size, which
// the destructor copies onto the widget in one step. Construct it only
// inside the widget's paintEvent.
class CBufferDC {
 public:
  explicit CBufferDC(QWidget& widget);
  ~CBufferDC();
  CBufferDC(const CBufferDC&) = delete;
  CBufferDC& operator=(const CBufferDC&) = delete;

  QPainter& Painter() { return painter_; }
  // The widget's client area: (0, 0) and its size.
  QRect ClientRect() const { return client_; }

 private:
  QWidget& widget_;
  QRect client_;
  QImage buffer_;
  QPainter painter_;
};

}  // namespace kestrel
