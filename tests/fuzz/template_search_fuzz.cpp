// The template searches against the plain scan they must agree with: one
// image (SearchTemplate) and many in one pass (SearchTemplates), on pictures
// stored top row or bottom row first, with images cut from the picture,
// touched up or not, and images of their own. The same images searched as
// reference images of a window snapshot (PixelTests), in rectangles that may
// reach outside it: FindTemplate answers as the plain scan of the captured
// rectangle, and FindFirstTemplate as FindTemplate image after image.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bitmap.h"
#include "platform/sim/sim_desktop.h"
#include "screen/many_template_search.h"
#include "screen/pixel_tests.h"
#include "screen/pixel_view.h"
#include "screen/reference_images.h"
#include "screen/template_search.h"
#include "tests/fuzz/fuzz_picture.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/bottom_up_view.h"

namespace kestrel {
namespace {

using fuzz::Require;

// Turns the fuzz bytes into a picture, a rectangle inside it and up to eight small images, then
// holds each quick search to the answer of a simpler one. The entry point searches the area for
// each image alone, then for all of them in one pass. The same picture and images then go through
// PixelTests, with a rectangle of their own. The order in which values are taken from the input
// decides what a stored input means, so moving one such call changes the values after it.
constexpr std::int32_t kMostWidth = 200;
constexpr std::int32_t kMostHeight = 48;
constexpr std::int32_t kMostImageSide = 16;
constexpr std::size_t kMostImages = 8;
constexpr std::int32_t kMostTouchUps = 3;
// Snapshot searches reach this far beyond the snapshot, where it reads black.
constexpr std::int32_t kReach = 20;

// An image for the search and what the fuzz input made it from.
struct Image {
  Bitmap pixels;
  int tolerance = 0;
  // Stays empty when the image was drawn on its own or touched up, since then no match can be
  // promised.
  std::optional<Point> cutAt;  // the searched area's pixel it was cut at, untouched
};

// Either draws an image of its own or copies a piece of the area pixel by pixel, at 24 bits both
// ways. An image wider or taller than the area is always drawn, which keeps the upper bounds of
// left and top from going negative.
Image MakeImage(FuzzedDataProvider& input, const PixelView& area,
                const std::vector<std::uint32_t>& palette) {
  Image image;
  image.tolerance = input.ConsumeIntegralInRange<int>(-1, 260);
  const std::int32_t w = input.ConsumeIntegralInRange<std::int32_t>(1, kMostImageSide);
  const std::int32_t h = input.ConsumeIntegralInRange<std::int32_t>(1, kMostImageSide);
  if (!input.ConsumeBool() || w > area.width || h > area.height) {
    image.pixels = fuzz::FuzzPicture(input, w, h, 24, palette);
    return image;
  }
  const std::int32_t left = input.ConsumeIntegralInRange<std::int32_t>(0, area.width - w);
  const std::int32_t top = input.ConsumeIntegralInRange<std::int32_t>(0, area.height - h);
  image.pixels = Bitmap::Make(w, h, 24);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x)
      image.pixels.SetColour(x, y, area.Colour(left + x, top + y));
  }
  const std::int32_t touchUps = input.ConsumeIntegralInRange<std::int32_t>(0, kMostTouchUps);
  for (std::int32_t i = 0; i < touchUps; ++i) {
    const std::int32_t x = input.ConsumeIntegralInRange<std::int32_t>(0, w - 1);
    const std::int32_t y = input.ConsumeIntegralInRange<std::int32_t>(0, h - 1);
    image.pixels.SetColour(x, y, input.ConsumeIntegralInRange<std::uint32_t>(0, 0xFFFFFF));
  }
  if (touchUps == 0) image.cutAt = Point{left, top};
  return image;
}

bool InReadingOrder(Point a, Point b) {
  return a.y < b.y || (a.y == b.y && a.x <= b.x);
}

// The images as reference images 0, 1, ... of a snapshot of picture, searched
// in a rectangle that may reach outside it.
void RequireSnapshotSearchesAgree(FuzzedDataProvider& input, const Bitmap& picture,
                                  const std::vector<Image>& images) {
  static SimDesktop desktop;
  // The lambda refers to this call's images, so references and pixels must not outlive them; a
  // number outside the list yields an empty bitmap.
  ReferenceImages references([&](int number) {
    const auto index = static_cast<std::size_t>(number);
    return number >= 0 && index < images.size() ? images[index].pixels : Bitmap{};
  });
  PixelTests pixels(desktop, references);
  pixels.SetSnapshot(picture);
  Rect rect;
  rect.left = input.ConsumeIntegralInRange<std::int32_t>(-kReach, picture.width + kReach);
  rect.top = input.ConsumeIntegralInRange<std::int32_t>(-kReach, picture.height + kReach);
  // Right may be left - 1, which makes an empty rectangle because both sides are inclusive. The
  // range stays valid at the far end: left is at most width + 20, so right starts no later than
  // width + 19.
  rect.right = input.ConsumeIntegralInRange<std::int32_t>(rect.left - 1, picture.width + kReach);
  rect.bottom = input.ConsumeIntegralInRange<std::int32_t>(rect.top - 1, picture.height + kReach);
  const Bitmap captured = pixels.CaptureRegion(rect);

  std::vector<PixelTests::TemplateRequest> requests;
  std::optional<std::size_t> firstFound;
  Point firstCentre{-1, -1};
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int number = static_cast<int>(i);
    requests.push_back({number, images[i].tolerance});
    Point centre{-1, -1};
    const bool found = pixels.FindTemplate(number, rect, images[i].tolerance, centre);
    const std::optional<Point> plain =
        SearchTemplatePlain(ViewOf(captured), ViewOf(images[i].pixels), images[i].tolerance);
    Require(found == plain.has_value(), "a snapshot search finds what the plain scan finds");
    if (!found) continue;
    // The plain scan counts from the captured rectangle's corner, so the offset has to be added:
    // with left at -20, a match at x 25 belongs at 5 in the snapshot.
    Require(centre == Point{rect.left + plain->x, rect.top + plain->y},
            "a snapshot search finds where the plain scan finds");
    if (!firstFound) {
      firstFound = i;
      firstCentre = centre;
    }
  }
  Point centre{-1, -1};
  const std::optional<std::size_t> first = pixels.FindFirstTemplate(requests, rect, centre);
  Require(first == firstFound, "FindFirstTemplate finds the image FindTemplate finds first");
  Require(!first || centre == firstCentre, "FindFirstTemplate finds it where FindTemplate does");
}

}  // namespace
}  // namespace kestrel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  FuzzedDataProvider input(data, size);
  // Only the picture varies in depth; the images are 24-bit, so a 32-bit picture is searched
  // across depths.
  const std::int32_t bpp = input.ConsumeBool() ? 32 : 24;
  const std::int32_t width = input.ConsumeIntegralInRange<std::int32_t>(1, kMostWidth);
  const std::int32_t height = input.ConsumeIntegralInRange<std::int32_t>(1, kMostHeight);
  Rect rect;
  rect.left = input.ConsumeIntegralInRange<std::int32_t>(0, width - 1);
  rect.top = input.ConsumeIntegralInRange<std::int32_t>(0, height - 1);
  // Right and bottom start from left and top, so the area holds at least one pixel: left 199 in a
  // picture 200 wide forces right to 199.
  rect.right = input.ConsumeIntegralInRange<std::int32_t>(rect.left, width - 1);
  rect.bottom = input.ConsumeIntegralInRange<std::int32_t>(rect.top, height - 1);
  const bool bottomUp = input.ConsumeBool();
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(1, kMostImages);
  const std::vector<std::uint32_t> palette = fuzz::FuzzPalette(input);
  const Bitmap picture = fuzz::FuzzPicture(input, width, height, bpp, palette);
  const BottomUp flipped(picture);
  const PixelView area = SubView(bottomUp ? flipped.view : ViewOf(picture), rect);
  Require(!area.Empty(), "a rectangle inside the picture gives a view");

  std::vector<Image> images;
  std::vector<TemplateQuery> queries;
  for (std::size_t i = 0; i < count; ++i) {
    images.push_back(MakeImage(input, area, palette));
  }
  // The queries are filled after the last push_back, since that can move the images; entry i
  // belongs to images[i], the index a hit reports.
  for (const Image& image : images) queries.push_back({ViewOf(image.pixels), image.tolerance});

  std::optional<TemplateHit> oneByOne;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::optional<Point> fast =
        SearchTemplate(area, queries[i].reference, images[i].tolerance);
    const std::optional<Point> plain =
        SearchTemplatePlain(area, queries[i].reference, images[i].tolerance);
    Require(fast == plain, "the fast search answers as the plain scan");
    // An untouched cut differs from its place by nothing, so a tolerance from 0 up has to find it;
    // a negative one carries no such promise.
    if (images[i].cutAt && images[i].tolerance >= 0) {
      const Bitmap& p = images[i].pixels;
      // Matches are given as the image's centre, with halves rounded down: an image 5 by 4 cut at
      // (10, 7) has its centre at (12, 9).
      const Point centre{images[i].cutAt->x + p.width / 2, images[i].cutAt->y + p.height / 2};
      Require(fast.has_value(), "an image cut from the picture is found");
      // An equal patch may occur earlier in the area, so the match need not be the cut itself.
      Require(InReadingOrder(*fast, centre), "the first match comes no later than the cut");
    }
    // The lowest image index wins, even if a later image matches higher up; the one-pass search
    // must report the same index and place.
    if (fast && !oneByOne) oneByOne = TemplateHit{i, *fast};
  }
  const std::optional<TemplateHit> many = SearchTemplates(area, queries);
  Require(many == SearchTemplatesPlain(area, queries),
          "the one-pass search answers as the plain scan");
  Require(many == oneByOne, "the one-pass search answers as the searches one by one");

  RequireSnapshotSearchesAgree(input, picture, images);
  return 0;
}
