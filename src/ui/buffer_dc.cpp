/*
 * Collects a widget's drawing in a black-filled image and puts it on screen at destruction.
 */
#include "ui/buffer_dc.h"

#include <QWidget>

namespace kestrel {

namespace {

QImage BufferFor(const QWidget& widget) {
  const qreal ratio = widget.devicePixelRatioF();
  // At ratio 1.5, a 100 x 50 widget gets 150 x 75 pixels.
  QImage buffer(widget.size() * ratio, QImage::Format_RGB32);
  buffer.setDevicePixelRatio(ratio);
  buffer.fill(Qt::black);
  return buffer;
}

}  // namespace

CBufferDC::CBufferDC(QWidget& widget)
    : widget_(widget), client_(widget.rect()), buffer_(BufferFor(widget)), painter_(&buffer_) {}

CBufferDC::~CBufferDC() {
  // Drawing into the buffer ends before it is read.
  painter_.end();
  QPainter screen(&widget_);
  screen.drawImage(client_.topLeft(), buffer_);
}

}  // namespace kestrel
