// Kestrel never clicks where another window lies over the game, its own
// always-on-top window included, and says so when it skips a click.
#include <cstdio>

#include "tests/app/controller_fixture.h"

namespace kestrel::testing {
namespace {

class ClickCovered : public ControllerTest {
 protected:
  ClickCovered() {
    // Kestrel's own window comes over the game's SPIN button between the
    // read that found SPIN and the click on it.
    view_.duringShowState = [this] {
      if (cover_ != kNoWindow || !coverNextTime_) return;
      const Rect spin = OnTable(practice::kSpinOffset);
      const Point topLeft = OnScreen({spin.left - 20, spin.top - 20});
      WindowInfo info;
      info.title = "Kestrel";
      info.className = "kestrel";
      info.outer = {topLeft.x, topLeft.y, topLeft.x + 227, topLeft.y + 328};
      info.visible = true;
      cover_ = desktop_.AddWindow(info);
      desktop_.MarkOwn(cover_);
    };
  }
  std::string CoverHex() const {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(cover_));
    return hex;
  }

  bool coverNextTime_ = false;
  WindowId cover_ = kNoWindow;
};

TEST_F(ClickCovered, AutoPlaySkipsTheClickAndSaysWhy) {
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  coverNextTime_ = true;
  Controller().ToggleAutoPlay();
  Run(500);
  ASSERT_NE(cover_, kNoWindow);
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(Controller().Status(), kStatusClickCovered);
  const std::vector<std::string> skipped = LogEvents("click-skipped");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped[0].find("covered-by=" + CoverHex()), std::string::npos) << skipped[0];
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(skipped[0].c_str(), "click-skipped %d,%d", &x, &y), 2);
  EXPECT_TRUE(desktop_.Describe(cover_)->outer.Contains({x, y}));
  EXPECT_TRUE(Screen().Buttons()[12].Contains({x - kBrowserRect.left, y - kBrowserRect.top}));
  EXPECT_EQ(LogEvents("status").back(), "status \"Click skipped: window over game\"");

  Run(kClickCoveredNoticeMs - 500);
  EXPECT_EQ(Controller().Status(), kStatusClickCovered) << "long enough to be read";
  Run(500);
  EXPECT_EQ(Controller().Status(), kStatusPlaying);

  // Moved away: SPIN is seen and pressed again.
  desktop_.SetRect(cover_, {1500, 100, 1727, 428});
  Run(6020);
  EXPECT_FALSE(Clicks().empty());
  EXPECT_EQ(LogEvents("click").size(), Clicks().size()) << "every click sent is logged";
}

TEST_F(ClickCovered, APlayHintThatCouldNotClickIsSeenToo) {
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  coverNextTime_ = true;
  Controller().PlayHint();
  Run(500);
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(LogEvents("click-skipped").size(), 1u);
  Run(2000);
  EXPECT_EQ(Controller().Status(), kStatusClickCovered);
  Run(1000);
  EXPECT_EQ(Controller().Status(), kStatusMonitoring);
}

}  // namespace
}  // namespace kestrel::testing
