/*
 * Checks the conversion from Bitmap to QImage and a picture type that treats pure white as
 * transparent. Most drawing tests paint onto a canvas of one known colour and read the pixels
 * back, so a pixel that still has the canvas colour was left alone. Bitmap colours are written as
 * 0x00BBGGRR and canvas colours as 0xRRGGBB, so the same blue appears in two spellings.
 */
#include "ui/trans_bmp.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "tests/support/pictures.h"
#include "tests/ui/widget_pixels.h"
#include "ui/qt_bitmap.h"

namespace kestrel {
namespace {

using widget_pixels::Rgb;

// Neither white nor a colour the stretching test paints, and without alpha bits, so it compares
// directly with what Rgb returns.
constexpr QRgb kCanvas = 0x208040;

QImage Canvas(int w, int h) {
  QImage canvas(w, h, QImage::Format_RGB32);
  canvas.fill(kCanvas);
  return canvas;
}

TEST(QtBitmapTest, ColoursSurviveTheConversionAtBothDepths) {
  // Three 24-bit pixels take 9 bytes, which is not a multiple of four, so a wrong row stride would
  // show in the second row.
  for (std::int32_t bpp : {24, 32}) {
    SCOPED_TRACE(bpp);
    Bitmap b = pictures::Solid(3, 2, 0x000000, bpp);
    b.SetColour(0, 0, 0x0000FF);  // red, in the 0x00BBGGRR form
    b.SetColour(1, 0, 0x00FF00);
    b.SetColour(2, 0, 0xFF0000);  // blue
    // Three different channel values expose a red and blue swap: 0x12 is blue, 0x34 green and 0x56
    // red.
    b.SetColour(2, 1, 0x123456);
    const QImage image = ToQImage(b);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 1), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
  }
  EXPECT_TRUE(ToQImage(Bitmap{}).isNull());
  // An unknown resource number gives a null image, just as an empty bitmap does.
  EXPECT_TRUE(ResourceImage(99999).isNull());
  EXPECT_EQ(ResourceImage(156).size(), QSize(227, 328));
}

TEST(TransBmpTest, MaskIsOneExactlyWherePureWhite) {
  Bitmap b = pictures::Solid(4, 2, 0xFFFFFF);
  // One step below white in the blue channel alone is enough to make a pixel opaque.
  b.SetColour(1, 0, 0xFEFFFF);  // nearly white is a colour
  b.SetColour(2, 1, 0x000000);
  const CTransBmp picture = CTransBmp::FromBitmap(b);
  EXPECT_EQ(picture.GetSize(), QSize(4, 2));
  const QImage mask = picture.CreateMask();
  ASSERT_EQ(mask.size(), QSize(4, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      const bool white = (x == 1 && y == 0) || (x == 2 && y == 1) ? false : true;
      EXPECT_EQ(Rgb(mask, x, y) == 0xFFFFFF, white);
    }
}

TEST(TransBmpTest, DrawLeavesWhitePixelsTransparent) {
  // The marker: a red arrow on white.
  const CTransBmp marker = CTransBmp::FromResource(158);
  ASSERT_EQ(marker.GetSize(), QSize(23, 23));
  QImage canvas = Canvas(40, 40);
  {
    // The painter ends with this block, so the drawing is finished before the canvas is read.
    QPainter painter(&canvas);
    marker.Draw(painter, 5, 7);
  }
  const QImage& picture = marker.Picture();
  int transparent = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // Maps a canvas pixel back into the picture: canvas 5,7 is picture 0,0. Pixels outside the
      // 23 x 23 area must keep the canvas colour, so stray drawing fails as well.
      const QPoint from(x - 5, y - 7);
      const bool inside = picture.rect().contains(from);
      const bool white = inside && Rgb(picture, from.x(), from.y()) == 0xFFFFFF;
      const QRgb expect = inside && !white ? Rgb(picture, from.x(), from.y()) : kCanvas;
      if (Rgb(canvas, x, y) != expect) ADD_FAILURE() << "pixel " << x << "," << y;
      transparent += white ? 1 : 0;
    }
  EXPECT_GT(transparent, 100);  // the picture has a white background to see through
}

TEST(TransBmpTest, DrawStretchedScalesColoursAndKeepsWhiteTransparent) {
  struct Case {
    const char* name;
    int fromW, fromH, toW, toH;
  };
  const Case cases[] = {
      {"enlarged", 10, 10, 30, 20},
      {"reduced from 700 x 350 to 210 x 160", 700, 350, 210, 160},
      {"natural size", 40, 30, 40, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Left half blue, right half white.
    Bitmap b = pictures::Solid(c.fromW, c.fromH, 0xFFFFFF);
    for (std::int32_t y = 0; y < c.fromH; ++y)
      for (std::int32_t x = 0; x < c.fromW / 2; ++x) b.SetColour(x, y, 0xC00000);
    const CTransBmp picture = CTransBmp::FromBitmap(b);
    QImage canvas = Canvas(c.toW + 20, c.toH + 20);
    {
      QPainter painter(&canvas);
      picture.DrawStretched(painter, 3, 4, c.toW, c.toH);
    }
    const QRgb blue = 0x0000C0;
    // Well inside each half the colour is exact; the white half shows the canvas.
    EXPECT_EQ(Rgb(canvas, 3, 4), blue);
    // Stays a few pixels off the colour boundary. For a target 30 wide, blue covers x 3 to 17; the
    // checks read 15 here and 20 on the white side.
    EXPECT_EQ(Rgb(canvas, 3 + c.toW / 2 - 3, 4 + c.toH - 1), blue);
    EXPECT_EQ(Rgb(canvas, 3 + c.toW / 2 + 2, 4), kCanvas);
    EXPECT_EQ(Rgb(canvas, 3 + c.toW - 1, 4 + c.toH - 1), kCanvas);
    // Nothing outside the target.
    EXPECT_EQ(Rgb(canvas, 2, 4), kCanvas);
    EXPECT_EQ(Rgb(canvas, 3, 3), kCanvas);
    EXPECT_EQ(Rgb(canvas, 3, 4 + c.toH), kCanvas);
    // No white survives the scaling: a pixel is the picture's or the canvas's.
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x)
        if (Rgb(canvas, x, y) == 0xFFFFFF) ADD_FAILURE() << "white at " << x << "," << y;
  }
}

TEST(TransBmpTest, AnEmptyPictureDrawsNothing) {
  const CTransBmp empty = CTransBmp::FromBitmap(Bitmap{});
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetSize(), QSize(0, 0));
  EXPECT_TRUE(empty.CreateMask().isNull());
  QImage canvas = Canvas(10, 10);
  {
    QPainter painter(&canvas);
    empty.Draw(painter, 0, 0);
    empty.DrawStretched(painter, 0, 0, 10, 10);
    // A picture with content but a target width of zero draws nothing either.
    CTransBmp::FromBitmap(pictures::Solid(4, 4, 0)).DrawStretched(painter, 0, 0, 0, 5);
  }
  EXPECT_EQ(widget_pixels::DifferenceBounds(canvas, Canvas(10, 10)), QRect());
}

}  // namespace
}  // namespace kestrel
