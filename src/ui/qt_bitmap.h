#pragma once

#include <QImage>

#include "platform/bitmap.h"

namespace kestrel {

// A deep copy of `bitmap` (24 or 32 bits, blue-green-red) as an opaque
// QImage::Format_RGB32 image; a null QImage for an empty bitmap.
QImage ToQImage(const Bitmap& bitmap);

// Kestrel's built-in bitmap `number` as an image; a null QImage for an
// unknown number or an unreadable resource.
QImage ResourceImage(int number);

}  // namespace kestrel
