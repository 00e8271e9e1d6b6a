#pragma once

#include "platform/bitmap.h"

namespace kestrel {

// The picture res/bitmaps/<number>.bmp built into the program, as a 24-bit
// bitmap; an empty bitmap for an unknown number or a resource that is not a
// readable BMP file.
Bitmap LoadResourceBitmap(int number);

}  // namespace kestrel
