/*
 * Each picture is loaded on first request and kept in a map, whose references stay valid as
 * further pictures are added.
 */
#include "screen/reference_images.h"

#include "recog/resource_bitmap.h"

namespace kestrel {

ReferenceImages::ReferenceImages() : ReferenceImages(&LoadResourceBitmap) {}

ReferenceImages::ReferenceImages(Loader load) : load_(std::move(load)) {}

const Bitmap& ReferenceImages::Get(int number) {
  auto it = cache_.find(number);
  if (it == cache_.end()) it = cache_.emplace(number, load_(number)).first;
  return it->second;
}

}  // namespace kestrel
