/*
 * Finds the embedded bytes by number and decodes them, passing on only the bitmap of ReadBmp's
 * result.
 */
#include "recog/resource_bitmap.h"

#include "recog/bmp_reader.h"
#include "resources/resources.h"

namespace kestrel {

Bitmap LoadResourceBitmap(int number) {
  const std::span<const std::uint8_t> bytes = ResourceBytes(number);
  if (bytes.empty()) return Bitmap{};
  return ReadBmp(bytes).bitmap;
}

}  // namespace kestrel
