/*
 * Converts 24- and 32-bit bitmaps to opaque Qt images row by row, and sends built-in pictures
 * through that same conversion.
 */
#include "ui/qt_bitmap.h"

#include "recog/resource_bitmap.h"

namespace kestrel {

QImage ToQImage(const Bitmap& bitmap) {
  if (bitmap.Empty() || (bitmap.bitsPerPixel != 24 && bitmap.bitsPerPixel != 32)) return {};
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  const std::size_t step = bitmap.BytesPerPixel();
  for (std::int32_t y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* p = bitmap.Row(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Steps 3 or 4 bytes, passing over a fourth byte; qRgb sets alpha to 255.
    for (std::int32_t x = 0; x < bitmap.width; ++x, p += step) *out++ = qRgb(p[2], p[1], p[0]);
  }
  return image;
}

QImage ResourceImage(int number) {
  return ToQImage(LoadResourceBitmap(number));
}

}  // namespace kestrel
