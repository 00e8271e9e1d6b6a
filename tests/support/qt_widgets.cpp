/*
 * Feeds mouse input to a widget under test; sendEvent delivers the move directly, so the widget
 * has handled it before MoveMouse returns.
 */
#include "tests/support/qt_widgets.h"

#include <QMouseEvent>

namespace kestrel::test {

void MoveMouse(QWidget& widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}

void ClickMouse(QWidget& widget, QPoint at, Qt::MouseButton button) {
  QTest::mouseClick(&widget, button, Qt::NoModifier, at);
}

}  // namespace kestrel::test
