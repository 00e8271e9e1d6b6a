// PixelTests::FindFirstTemplate against FindTemplate called image after
// image: the same answer, the same records and outlines, also for rectangles
// reaching outside the snapshot (searched in a copy, black outside).
#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/sim_desktop.h"
#include "screen/pixel_tests.h"
#include "tests/screen/picture_maker.h"
#include "tests/support/pictures.h"

namespace kestrel {
namespace {

using pictures::Paste;
using pictures::Solid;

// Images are numbered from here: number 600 + i stands for images_[i]. The test adds this offset
// and the loader takes it off again.
constexpr int kFirstNumber = 600;

// What one way of searching leaves behind. An empty index means no image was found. The centre
// starts at the same {-1, -1} both ways, so a miss that moves the point in only one of them shows
// up as a difference.
struct Outcome {
  std::optional<std::size_t> index;
  Point centre{-1, -1};
  std::vector<PixelTests::SearchRecord> searches;
  std::vector<PixelTests::Outline> outlines;
};

class FindFirstTemplateTest : public ::testing::Test {
 protected:
  FindFirstTemplateTest()
      : references_([this](int number) {
          // A number below 600 gives a negative difference, which turns into a huge index in the
          // cast. The one comparison below therefore catches both ends, and an unknown number
          // yields an empty bitmap.
          const auto i = static_cast<std::size_t>(number - kFirstNumber);
          return i < images_.size() ? images_[i] : Bitmap{};
        }) {}

  // Uses a PixelTests of its own, as OneByOne does, so the searches and outlines read back come
  // from this one call.
  Outcome InOnePass(const Bitmap& snapshot, std::span<const PixelTests::TemplateRequest> requests,
                    const Rect& rect) {
    PixelTests tests(desktop_, references_);
    Prepare(tests, snapshot);
    Outcome out;
    out.index = tests.FindFirstTemplate(requests, rect, out.centre);
    out.searches = tests.Searches();
    out.outlines = tests.Outlines();
    return out;
  }

  Outcome OneByOne(const Bitmap& snapshot, std::span<const PixelTests::TemplateRequest> requests,
                   const Rect& rect) {
    PixelTests tests(desktop_, references_);
    Prepare(tests, snapshot);
    Outcome out;
    // Stops at the first image found, so later requests leave no search record. The single pass
    // has to stop recording at the same image to compare equal.
    for (std::size_t i = 0; i < requests.size() && !out.index; ++i) {
      if (tests.FindTemplate(requests[i].number, rect, requests[i].tolerance, out.centre)) {
        out.index = i;
      }
    }
    out.searches = tests.Searches();
    out.outlines = tests.Outlines();
    return out;
  }

  static void Prepare(PixelTests& tests, const Bitmap& snapshot) {
    tests.SetSnapshot(snapshot);
    tests.SetRecordSearches(true);
    tests.SetOutlineEverything(true);
  }

  // The sizes are asserted before the loops because b is read with a's indices. A failed assertion
  // leaves only this function, so the remaining rounds still run.
  static void ExpectSame(const Outcome& a, const Outcome& b) {
    ASSERT_EQ(a.index, b.index);
    EXPECT_EQ(a.centre, b.centre);
    ASSERT_EQ(a.searches.size(), b.searches.size());
    for (std::size_t i = 0; i < a.searches.size(); ++i) {
      EXPECT_EQ(a.searches[i].number, b.searches[i].number);
      EXPECT_EQ(a.searches[i].rect, b.searches[i].rect);
      EXPECT_EQ(a.searches[i].tolerance, b.searches[i].tolerance);
      EXPECT_EQ(a.searches[i].found, b.searches[i].found);
    }
    ASSERT_EQ(a.outlines.size(), b.outlines.size());
    for (std::size_t i = 0; i < a.outlines.size(); ++i) {
      EXPECT_EQ(a.outlines[i].rect, b.outlines[i].rect);
      EXPECT_EQ(a.outlines[i].colour, b.outlines[i].colour);
    }
  }

  SimDesktop desktop_;
  std::vector<Bitmap> images_;
  ReferenceImages references_;
};

TEST_F(FindFirstTemplateTest, AnswersAsTheImagesSearchedOneAfterAnother) {
  PictureMaker make(20261214);
  int found = 0, missed = 0;
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    const std::int32_t w = make.Uniform(8, 120), h = make.Uniform(8, 60);
    Bitmap snapshot = make.Picture(w, h, make.Uniform(0, 1) ? 32 : 24);
    // A rectangle that may reach past any edge of the snapshot.
    const std::int32_t left = make.Uniform(-10, w - 1), top = make.Uniform(-10, h - 1);
    // Right and bottom are drawn from left and top upwards, so the rectangle is never inverted.
    // With w = 20, left lies in -10..19 and right goes up to 30.
    const Rect rect{left, top, make.Uniform(left, w + 10), make.Uniform(top, h + 10)};
    images_.clear();
    std::vector<PixelTests::TemplateRequest> requests;
    for (int n = make.Uniform(1, 17); n > 0; --n) {
      // Capped by the snapshot's size, so the planting range w - iw below cannot go negative.
      const std::int32_t iw = make.Uniform(1, std::min(w, 12)),
                         ih = make.Uniform(1, std::min(h, 12));
      const int tolerance =
          std::vector<int>{0, 5, 25, 35, 45, 80}[static_cast<std::size_t>(make.Uniform(0, 5))];
      switch (make.Uniform(0, 3)) {
        case 0:  // black: found where the rectangle leaves the snapshot
          images_.push_back(Solid(iw, ih, 0x000000));
          break;
        case 1:  // planted, maybe across an edge of the rectangle
          images_.push_back(make.Picture(iw, ih, 24));
          // Planting alters the snapshot and may cover what earlier images were planted on or cut
          // from. Both searches therefore run only after all images exist.
          Paste(snapshot, images_.back(), make.Uniform(0, w - iw), make.Uniform(0, h - ih));
          break;
        default:  // cut out
          images_.push_back(make.CutOut(snapshot, iw, ih, make.Uniform(0, tolerance)));
          break;
      }
      // Taken after the push, so the third image has index 2 and number 602. The requests keep the
      // order of images_.
      requests.push_back({kFirstNumber + static_cast<int>(images_.size()) - 1, tolerance});
    }
    const Outcome onePass = InOnePass(snapshot, requests, rect);
    const Outcome oneByOne = OneByOne(snapshot, requests, rect);
    ExpectSame(onePass, oneByOne);
    (oneByOne.index ? found : missed) += 1;
  }
  // Agreement proves little if nearly all rounds end alike, so a fair share of the 600 must find
  // an image and a fair share must miss.
  EXPECT_GT(found, 100);
  EXPECT_GT(missed, 50);
}

}  // namespace
}  // namespace kestrel
