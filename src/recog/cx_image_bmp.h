#pragma once

#include "recog/cx_image.h"

namespace kestrel {

// A CxImage that encodes itself as a Windows BMP file.
class CxImageBMP : public CxImage {
 public:
  CxImageBMP() : CxImage(kCxImageFormatBmp) {}

  using CxImage::Encode;
  // Writes the 14-byte file header and the pixel block onto file. False with
  // "null file handler", "null image!!!" or "Encode: write failed".
  bool Encode(CxFile* file);

 private:
  friend class CxImage;  // makes the view it encodes through
  CxImageBMP(CxImage& owner, ViewTag tag) : CxImage(owner, tag) {}
};

}  // namespace kestrel
