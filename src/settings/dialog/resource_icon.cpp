/*
 * Turns a numbered built-in bitmap into a Qt pixmap or icon by copying it pixel by pixel into an
 * ARGB image, where white becomes fully transparent. ResourceIcon builds on ResourcePixmap, so a
 * null pixmap also gives a null icon.
 */
#include "settings/dialog/resource_icon.h"

#include <QImage>
#include <cstdint>

#include "platform/bitmap.h"
#include "recog/resource_bitmap.h"

namespace kestrel {
namespace {

constexpr std::uint32_t kTransparentColour = 0xFFFFFF;  // white, as 0x00BBGGRR

int Channel(std::uint32_t colour, int shift) {
  return static_cast<int>((colour >> shift) & 0xFFu);
}

}  // namespace

QPixmap ResourcePixmap(int number) {
  const Bitmap bitmap = LoadResourceBitmap(number);
  if (bitmap.Empty()) return {};
  QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
  for (std::int32_t y = 0; y < bitmap.height; ++y) {
    for (std::int32_t x = 0; x < bitmap.width; ++x) {
      const std::uint32_t colour = bitmap.Colour(x, y);
      // Red sits in the lowest byte: 0x0000FF gives 255, 0, 0. qRgb makes the pixel fully opaque.
      image.setPixel(x, y,
                     colour == kTransparentColour
                         ? qRgba(0, 0, 0, 0)
                         : qRgb(Channel(colour, 0), Channel(colour, 8), Channel(colour, 16)));
    }
  }
  return QPixmap::fromImage(image);
}

QIcon ResourceIcon(int number) {
  const QPixmap pixmap = ResourcePixmap(number);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace kestrel
