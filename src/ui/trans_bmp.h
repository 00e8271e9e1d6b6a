#pragma once

#include <QImage>
#include <QSize>

#include "platform/bitmap.h"

class QPainter;

namespace kestrel {

// A picture that draws itself with white (0xFFFFFF) as the transparent
// colour: white pixels leave what is under them unchanged.
class CTransBmp {
 public:
  CTransBmp() = default;
  explicit CTransBmp(QImage picture);
  // The picture of `bitmap`; empty for an empty bitmap.
  static CTransBmp FromBitmap(const Bitmap& bitmap);
  // Kestrel's built-in bitmap `number`; empty when it does not load.
  static CTransBmp FromResource(int number);

  bool IsEmpty() const { return picture_.isNull(); }
  // Width and height of the picture; 0 x 0 when empty.
  QSize GetSize() const;
  // A one-bit image of the picture's size: 1 where the picture is white, 0
  // elsewhere. A null image when the picture is empty.
  QImage CreateMask() const;
  // Draws the picture at its natural size with its top-left at (x, y).
  // Draws nothing when empty.
  void Draw(QPainter& painter, int x, int y) const;
  // Draws the picture scaled to width x height at (x, y): the colours
  // smoothly, the transparent mask without blending, so that a white pixel
  // stays transparent however it is scaled. Nothing for an empty picture or
  // an empty target.
  void DrawStretched(QPainter& painter, int x, int y, int width, int height) const;

  const QImage& Picture() const { return picture_; }

 private:
  QImage picture_;  // Format_RGB32
};

}  // namespace kestrel
