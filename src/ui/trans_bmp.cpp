/*
 * Draws pictures with white as the see-through colour. Both drawing methods build a one-bit mask
 * from the unscaled picture, merge it with the colours into an alpha image in Cutout, and let the
 * painter blend that. The mask is rebuilt at each draw; nothing but the picture is stored.
 */
#include "ui/trans_bmp.h"

#include <QPainter>
#include <utility>

#include "ui/qt_bitmap.h"

namespace kestrel {

namespace {

constexpr QRgb kTransparentColour = 0xFFFFFF;

bool IsTransparent(QRgb pixel) {
  // The alpha byte is dropped first, so 0xFFFFFFFF counts as white and 0xFFFFFFFE does not.
  return (pixel & 0xFFFFFF) == kTransparentColour;
}

// `colours` with every pixel that is white in `mask` made fully transparent
// and every other pixel fully opaque. Both images have the same size.
QImage Cutout(const QImage& colours, const QImage& mask) {
  QImage out(colours.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < colours.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < colours.width(); ++x) {
      // mask.pixel returns the mask's table colour, not the bit. In the premultiplied format 0 is
      // fully transparent, and a colour with alpha 255 is stored unchanged.
      to[x] = IsTransparent(mask.pixel(x, y)) ? 0 : (in[x] | 0xFF000000);
    }
  }
  return out;
}

}  // namespace

CTransBmp::CTransBmp(QImage picture)
    : picture_(picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32)) {}

CTransBmp CTransBmp::FromBitmap(const Bitmap& bitmap) {
  return CTransBmp(ToQImage(bitmap));
}

CTransBmp CTransBmp::FromResource(int number) {
  return CTransBmp(ResourceImage(number));
}

QSize CTransBmp::GetSize() const {
  return IsEmpty() ? QSize(0, 0) : picture_.size();
}

QImage CTransBmp::CreateMask() const {
  if (IsEmpty()) return {};
  QImage mask(picture_.size(), QImage::Format_Mono);
  mask.setColor(0, qRgb(0, 0, 0));
  mask.setColor(1, qRgb(255, 255, 255));
  for (int y = 0; y < picture_.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(picture_.constScanLine(y));
    for (int x = 0; x < picture_.width(); ++x) mask.setPixel(x, y, IsTransparent(in[x]) ? 1u : 0u);
  }
  return mask;
}

void CTransBmp::Draw(QPainter& painter, int x, int y) const {
  if (IsEmpty()) return;
  painter.drawImage(x, y, Cutout(picture_, CreateMask()));
}

void CTransBmp::DrawStretched(QPainter& painter, int x, int y, int width, int height) const {
  if (IsEmpty() || width <= 0 || height <= 0) return;
  // Smooth scaling mixes white with its neighbours: white beside black can give grey, which would
  // no longer test as white. The mask is therefore taken from the unscaled picture.
  const QImage colours =
      picture_.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage mask =
      CreateMask().scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  painter.drawImage(x, y, Cutout(colours.convertToFormat(QImage::Format_RGB32), mask));
}

}  // namespace kestrel
