// Kestrel's own locator on the practice screens agrees with the order and
// tolerances the practice table is designed against.

#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.h"
#include "practice/render.h"
#include "screen/pixel_tests.h"
#include "screen/reference_images.h"
#include "screen/screen_recognition.h"
#include "tests/practice/looking.h"
#include "tests/practice/screens_to_look_at.h"

namespace kestrel::practice {
namespace {

// Draws each practice screen once and puts every search region of that picture through two
// locators: RecogniseScreen, working on the PixelTests snapshot, and looking::Locate, which
// follows the table's order and tolerances. Both must name the same screen mode and the same
// anchor point. Agreeing on the mode alone would not show that both had settled on the same spot.
TEST(KestrelsLocator, RecognisesEveryScreenAsTheTableMeansIt) {
  SimDesktop desktop;
  ReferenceImages references;
  PixelTests tests(desktop, references);
  for (const Screen& screen : AllScreens()) {
    SCOPED_TRACE(screen.name);
    const Bitmap window = RenderScreen(screen.state);
    tests.SetSnapshot(window);
    for (const Rect& region : looking::SearchRegions(window.width, window.height)) {
      SCOPED_TRACE(::testing::Message() << "region " << region.left << "," << region.top);
      Point anchor{0, 0};
      const kestrel::ScreenMode mode = RecogniseScreen(tests, region, anchor);
      const auto expected = looking::Locate(window, region);
      if (!expected) {
        // Locate found nothing here, so there is no position to hold the anchor against.
        EXPECT_EQ(mode, kestrel::kNoScreen);
        continue;
      }
      EXPECT_EQ(static_cast<std::int32_t>(mode), expected->mode);
      EXPECT_EQ(anchor, expected->origin);
    }
  }
}

}  // namespace
}  // namespace kestrel::practice
