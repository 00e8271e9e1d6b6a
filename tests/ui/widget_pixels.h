#pragma once

// Reading widgets back as pixels, activating windows, and saving renders for
// a person to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/qt_bitmap.h"

namespace kestrel::widget_pixels {

// One repaint of `widget` (and its children) as an opaque image.
inline QImage Render(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb Rgb(const QImage& image, int x, int y) {
  return image.pixel(x, y) & 0xFFFFFF;
}

// How many pixels of `image` in `area` differ from `expected` placed with its
// top-left at the area's top-left (the area's size is expected's when empty).
inline int DifferingPixels(const QImage& image, const QImage& expected, QPoint at,
                           QRect from = {}) {
  if (from.isEmpty()) from = expected.rect();
  int differing = 0;
  for (int y = 0; y < from.height(); ++y)
    for (int x = 0; x < from.width(); ++x)
      if (Rgb(image, at.x() + x, at.y() + y) != Rgb(expected, from.x() + x, from.y() + y))
        ++differing;
  return differing;
}

// The smallest rectangle holding every pixel where the two images differ;
// an empty rectangle when they are equal. Both have the same size.
inline QRect DifferenceBounds(const QImage& a, const QImage& b) {
  QRect bounds;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (Rgb(a, x, y) != Rgb(b, x, y)) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// Whether `picture` (white transparent) shows at `at` in `image`: every
// non-white pixel of it that falls inside the image is there.
inline bool ShowsAt(const QImage& image, const QImage& picture, QPoint at) {
  int compared = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QPoint p = at + QPoint(x, y);
      if (Rgb(picture, x, y) == 0xFFFFFF || !image.rect().contains(p)) continue;
      if (Rgb(image, p.x(), p.y()) != Rgb(picture, x, y)) return false;
      ++compared;
    }
  return compared > 0;
}

// The smallest rectangle holding every non-white pixel of `picture`, moved
// to `at`.
inline QRect OpaqueBounds(const QImage& picture, QPoint at = {}) {
  QRect bounds;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (Rgb(picture, x, y) != 0xFFFFFF) bounds |= QRect(x, y, 1, 1);
  return bounds.translated(at);
}

// Makes `window` Kestrel's active window, or none (as when another program
// is active) for nullptr, the way the windowing system's activation reaches
// the widgets.
inline void SetActiveWindow(QWidget* window) {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window);
  QT_WARNING_POP
}

// Saves a render under the build tree for a person to look at.
inline void SaveRender(const QImage& image, const QString& name) {
  const QString dir = QStringLiteral(KESTREL_UI_RENDER_DIR);
  QDir().mkpath(dir);
  EXPECT_TRUE(image.save(dir + '/' + name + ".png")) << name.toStdString();
}

}  // namespace kestrel::widget_pixels
