#include "screen/many_template_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "screen/template_search.h"
#include "tests/screen/picture_maker.h"
#include "tests/support/bottom_up_view.h"
#include "tests/support/pictures.h"

namespace kestrel {
namespace {

using pictures::Marker;
using pictures::Paste;
using pictures::Solid;

using ManySearch = std::optional<TemplateHit> (*)(const PixelView&, std::span<const TemplateQuery>);
const ManySearch kManySearches[] = {&SearchTemplates, &SearchTemplatesPlain};

TEST(ManyTemplateSearch, TheFirstImageFoundDecidesNotTheFirstPlace) {
  const Bitmap wide = Marker(9, 5), tall = Marker(5, 9), absent = Solid(4, 4, 0x00FF00);
  const Bitmap tooWide = Solid(121, 1, 0x000000);
  Bitmap picture = Solid(120, 80, 0x000000, 32);
  Paste(picture, tall, 10, 5);
  Paste(picture, wide, 100, 60);
  Paste(picture, wide, 40, 60);
  struct Case {
    const char* name;
    std::vector<const Bitmap*> images;
    std::optional<TemplateHit> expect;
  };
  const Case cases[] = {
      {"the earlier image wins though found lower", {&wide, &tall}, TemplateHit{0, {44, 62}}},
      {"the first found after an absent one", {&absent, &tall, &wide}, TemplateHit{1, {12, 9}}},
      {"none found", {&absent}, std::nullopt},
      {"no images", {}, std::nullopt},
      {"an image larger than the picture is skipped", {&tooWide, &wide}, TemplateHit{1, {44, 62}}},
  };
  for (ManySearch search : kManySearches) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<TemplateQuery> queries;
      for (const Bitmap* b : c.images) queries.push_back({ViewOf(*b), 0});
      EXPECT_EQ(search(ViewOf(picture), queries), c.expect);
    }
  }
}

TEST(ManyTemplateSearch, EachImageKeepsItsOwnTolerance) {
  const Bitmap grey = Solid(3, 3, 0x505050), darker = Solid(3, 3, 0x404040);
  Bitmap picture = Solid(60, 20, 0x000000);
  Paste(picture, Solid(3, 3, 0x5A5A5A), 40, 10);
  for (ManySearch search : kManySearches) {
    const std::vector<TemplateQuery> tight = {{ViewOf(grey), 9}, {ViewOf(darker), 26}};
    EXPECT_EQ(search(ViewOf(picture), tight), (TemplateHit{1, {41, 11}}));
    const std::vector<TemplateQuery> loose = {{ViewOf(grey), 10}, {ViewOf(darker), 26}};
    EXPECT_EQ(search(ViewOf(picture), loose), (TemplateHit{0, {41, 11}}));
    const std::vector<TemplateQuery> negative = {{ViewOf(grey), -1}, {ViewOf(darker), 25}};
    EXPECT_EQ(search(ViewOf(picture), negative), std::nullopt);
  }
}

// A random set of images for one picture: pieces cut from it (some jittered
// up to the tolerance, some one step beyond it in a pixel), made-up pictures
// of which some are planted in it, and pictures larger than the searched
// rectangle.
struct ImageSet {
  std::vector<Bitmap> images;
  std::vector<int> tolerances;
};

int RandomTolerance(PictureMaker& make) {
  constexpr int kTolerances[] = {0, 0, 5, 25, 25, 35, 45, 80, 255, 300};
  return kTolerances[make.Uniform(0, static_cast<int>(std::size(kTolerances)) - 1)];
}

// Moves one channel of one pixel just beyond `tolerance`, where it can.
void SpoilOnePixel(PictureMaker& make, Bitmap& image, int tolerance) {
  const std::int32_t x = make.Uniform(0, image.width - 1), y = make.Uniform(0, image.height - 1);
  const int shift = 8 * make.Uniform(0, 2);
  std::uint32_t c = image.Colour(x, y);
  const int channel = static_cast<int>((c >> shift) & 0xFF);
  int moved = channel + tolerance + 1;
  if (moved > 255) moved = channel - tolerance - 1;
  if (moved < 0) return;
  c = (c & ~(0xFFu << shift)) | static_cast<std::uint32_t>(moved) << shift;
  image.SetColour(x, y, c);
}

ImageSet MakeImages(PictureMaker& make, Bitmap& picture, std::int32_t areaW, std::int32_t areaH) {
  ImageSet set;
  const int count = make.Uniform(1, 20);
  for (int i = 0; i < count; ++i) {
    const int tolerance = RandomTolerance(make);
    const std::int32_t w = make.Uniform(1, std::min(picture.width, 16));
    const std::int32_t h = make.Uniform(1, std::min(picture.height, 16));
    Bitmap image;
    switch (make.Uniform(0, 5)) {
      case 0:  // cut out, within the tolerance
        image = make.CutOut(picture, w, h, std::min(tolerance, make.Uniform(0, 1) ? tolerance : 3));
        break;
      case 1:  // cut out, then one pixel beyond the tolerance
        image = make.CutOut(picture, w, h, 0);
        SpoilOnePixel(make, image, tolerance);
        break;
      case 2:  // made up and planted, maybe more than once
        image = make.Picture(w, h, 24);
        for (int n = make.Uniform(1, 3); n > 0; --n) {
          Paste(picture, image, make.Uniform(0, picture.width - w),
                make.Uniform(0, picture.height - h));
        }
        break;
      case 3:  // larger than the searched rectangle
        image = make.Picture(areaW + make.Uniform(0, 2), areaH + make.Uniform(0, 2), 24);
        if (image.width <= areaW && image.height <= areaH) image = make.Picture(areaW + 1, 1, 24);
        break;
      default:  // made up
        image = make.Picture(w, h, 24);
        break;
    }
    set.images.push_back(std::move(image));
    set.tolerances.push_back(make.Uniform(0, 40) == 0 ? -1 : tolerance);
  }
  return set;
}

// A rectangle of the picture, often along one of its edges.
Rect RandomArea(PictureMaker& make, std::int32_t w, std::int32_t h) {
  auto edge = [&](std::int32_t lo, std::int32_t hi, std::int32_t side) {
    return make.Uniform(0, 2) == 0 ? side : make.Uniform(lo, hi);
  };
  const std::int32_t left = edge(0, w - 1, 0), top = edge(0, h - 1, 0);
  const std::int32_t right = edge(left, w - 1, w - 1), bottom = edge(top, h - 1, h - 1);
  return {left, top, right, bottom};
}

TEST(ManyTemplateSearch, OnePassAgreesWithImageAfterImage) {
  PictureMaker make(20261213);
  int found = 0, foundLater = 0, missed = 0;
  for (int round = 0; round < 2500; ++round) {
    SCOPED_TRACE(round);
    const std::int32_t bpp = make.Uniform(0, 1) ? 32 : 24;
    const std::int32_t w = make.Uniform(0, 4) == 0 ? make.Uniform(60, 200) : make.Uniform(1, 70);
    const std::int32_t h = make.Uniform(1, 40);
    Bitmap picture = make.Picture(w, h, bpp);
    const Rect area = RandomArea(make, w, h);
    const ImageSet set = MakeImages(make, picture, area.Width(), area.Height());
    std::vector<TemplateQuery> queries;
    for (std::size_t i = 0; i < set.images.size(); ++i) {
      queries.push_back({ViewOf(set.images[i]), set.tolerances[i]});
    }
    const BottomUp flipped(picture);
    const PixelView view = SubView(make.Uniform(0, 3) == 0 ? flipped.view : ViewOf(picture), area);
    ASSERT_FALSE(view.Empty());
    const auto plain = SearchTemplatesPlain(view, queries);
    const auto fast = SearchTemplates(view, queries);
    ASSERT_EQ(fast, plain) << "picture " << w << "x" << h << "x" << bpp << ", area " << area.left
                           << "," << area.top << " " << area.Width() << "x" << area.Height() << ", "
                           << queries.size() << " images";
    // The answer also matches the fast search of the images one by one.
    std::optional<TemplateHit> oneByOne;
    for (std::size_t i = 0; i < queries.size() && !oneByOne; ++i) {
      if (auto centre = SearchTemplate(view, queries[i].reference, queries[i].tolerance)) {
        oneByOne = TemplateHit{i, *centre};
      }
    }
    ASSERT_EQ(fast, oneByOne);
    if (!plain) {
      ++missed;
    } else {
      (plain->index > 0 ? foundLater : found) += 1;
    }
  }
  // Every outcome must have been exercised plenty.
  EXPECT_GT(found, 150);
  EXPECT_GT(foundLater, 500);
  EXPECT_GT(missed, 500);
}

// Location images often share their first pixel, a dark background, and a
// tolerance, and differ in size; the picture then passes their first-pixel
// test almost everywhere and only the other pixels tell them apart. Each
// image here takes its first colour from a few shared ones, and the picture
// is painted mostly in colours at, just inside and just outside their
// tolerances.
TEST(ManyTemplateSearch, OnePassAgreesWhenImagesShareTheirFirstColour) {
  PictureMaker make(20261214);
  int found = 0, foundLater = 0, missed = 0;
  for (int round = 0; round < 1500; ++round) {
    SCOPED_TRACE(round);
    struct Group {
      std::uint32_t colour;
      int tolerance;
    };
    std::vector<Group> groups(static_cast<std::size_t>(make.Uniform(1, 5)));
    for (Group& g : groups) {
      // Dark colours near each other, as the pages' backgrounds are, or any.
      g.colour = make.Uniform(0, 2) == 0
                     ? make.Colour()
                     : static_cast<std::uint32_t>(make.Uniform(0, 0x30)) *
                           static_cast<std::uint32_t>(make.Uniform(1, 3)) * 0x010101u;
      g.tolerance = RandomTolerance(make);
    }
    // A colour at `reach` from the group's colour in one channel, or at
    // most that far in every channel.
    auto near = [&](const Group& g, int reach) {
      std::uint32_t c = g.colour;
      const int edgeChannel = make.Uniform(-1, 2);
      for (int channel = 0; channel < 3; ++channel) {
        const int shift = 8 * channel;
        const int value = static_cast<int>((c >> shift) & 0xFF);
        const int step = channel == edgeChannel ? (make.Uniform(0, 1) ? reach : -reach)
                                                : make.Uniform(-reach, reach);
        const int moved = std::clamp(value + step, 0, 255);
        c = (c & ~(0xFFu << shift)) | static_cast<std::uint32_t>(moved) << shift;
      }
      return c;
    };
    auto nearColour = [&](const Group& g) {
      const int tolerance = std::min(g.tolerance, 255);
      switch (make.Uniform(0, 3)) {
        case 0:
          return near(g, tolerance);
        case 1:
          return near(g, tolerance + 1);
        case 2:
          return near(g, make.Uniform(0, tolerance));
        default:
          return make.Colour();
      }
    };
    auto randomGroup = [&]() -> const Group& {
      return groups[static_cast<std::size_t>(make.Uniform(0, static_cast<int>(groups.size()) - 1))];
    };

    const std::int32_t bpp = make.Uniform(0, 1) ? 32 : 24;
    const std::int32_t w = make.Uniform(0, 2) == 0 ? make.Uniform(1, 40) : make.Uniform(40, 180);
    const std::int32_t h = make.Uniform(1, 30);
    Bitmap picture = make.Picture(w, h, bpp);
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        if (make.Uniform(0, 3) != 0) picture.SetColour(x, y, nearColour(randomGroup()));
      }
    }

    std::vector<Bitmap> images;
    std::vector<int> tolerances;
    for (int n = make.Uniform(1, 20); n > 0; --n) {
      const Group& g = randomGroup();
      const std::int32_t iw = make.Uniform(1, std::min(w, 16));
      const std::int32_t ih = make.Uniform(1, std::min(h, 16));
      Bitmap image =
          make.Uniform(0, 1) ? make.CutOut(picture, iw, ih, 0) : make.Picture(iw, ih, 24);
      image.SetColour(0, 0, g.colour);
      if (make.Uniform(0, 2) == 0) {
        // Planted with its first pixel somewhere near the group's colour.
        Bitmap planted = image;
        planted.SetColour(0, 0, nearColour(g));
        Paste(picture, planted, make.Uniform(0, w - iw), make.Uniform(0, h - ih));
      }
      images.push_back(std::move(image));
      tolerances.push_back(make.Uniform(0, 5) == 0 ? RandomTolerance(make) : g.tolerance);
    }
    std::vector<TemplateQuery> queries;
    for (std::size_t i = 0; i < images.size(); ++i) {
      queries.push_back({ViewOf(images[i]), tolerances[i]});
    }

    const Rect area = RandomArea(make, w, h);
    const BottomUp flipped(picture);
    const PixelView view = SubView(make.Uniform(0, 3) == 0 ? flipped.view : ViewOf(picture), area);
    ASSERT_FALSE(view.Empty());
    const auto plain = SearchTemplatesPlain(view, queries);
    ASSERT_EQ(SearchTemplates(view, queries), plain)
        << "picture " << w << "x" << h << "x" << bpp << ", area " << area.left << "," << area.top
        << " " << area.Width() << "x" << area.Height() << ", " << queries.size() << " images in "
        << groups.size() << " groups";
    if (!plain) {
      ++missed;
    } else {
      (plain->index > 0 ? foundLater : found) += 1;
    }
  }
  EXPECT_GT(found, 100);
  EXPECT_GT(foundLater, 300);
  EXPECT_GT(missed, 300);
}

}  // namespace
}  // namespace kestrel
