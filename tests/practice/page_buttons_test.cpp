// The practice page takes clicks wherever Kestrel clicks: each button's
// rectangle as Kestrel's own reader lays it out on the practice screen, and
// the small box around each choice and pick point, lie inside the page's
// click areas.

#include "practice/page_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/sim/sim_desktop.h"
#include "practice/layout.h"
#include "practice/render.h"
#include "practice/sprite_sheet.h"
#include "screen/game_screen.h"
#include "screen/screen_options.h"

namespace kestrel::practice {
namespace {

// Kestrel's move execution clicks this far around a hint point.
constexpr std::int32_t kHintBoxPx = 3;
// Upper limit on the LocateGameArea calls in Read, which stops at the first one that succeeds.
constexpr int kLocateCalls = 6;

// Edges count as inside: a rectangle holds itself, and one that reaches a pixel past any side is
// not held.
bool Holds(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

Rect PageButton(const std::string& name) {
  for (const auto& [n, r] : PageButtons()) {
    if (n == name) return r;
  }
  ADD_FAILURE() << "no page button " << name;
  // Right and bottom lie before left and top, so Holds is false for any ordinary rectangle and the
  // caller's check fails too.
  return {0, 0, -1, -1};
}

// Runs Kestrel's own GameScreen on a simulated desktop. Each Read makes a new desktop, play state
// and screen, so nothing read from one table carries over to the next. The options stay, and must
// be set before Read, which hands them to the new screen.
class PageButtonsTest : public ::testing::Test {
 protected:
  // Kestrel reads `table` shown in a browser window; false when it does not
  // find the screen.
  bool Read(const TableState& table) {
    WindowInfo info;
    info.title = "Plumkin Slots practice - Chromium";
    info.className = "Chromium";
    // The window starts at the desktop's origin, so desktop and window positions are the same
    // numbers; InFrame relies on this when it subtracts just the frame's corner.
    info.outer = {0, 0, table.windowWidth, table.windowHeight};
    info.visible = true;
    desktop_ = std::make_unique<SimDesktop>(ScreenSize{1920, 1080});
    const WindowId browser = desktop_->AddWindow(info, RenderScreen(table));
    desktop_->SetForeground(browser);
    state_ = std::make_unique<PlayState>();
    screen_ = std::make_unique<GameScreen>(*desktop_, clock_, *state_, references_,
                                           std::filesystem::path{});
    screen_->SetOptions(options_);
    frame_ = FrameOf(table);
    // The locator may take a few calls to search the whole window.
    for (int call = 0; call < kLocateCalls && !screen_->LocateGameArea(); ++call) {
    }
    // Reading fills the play state that the next line and the tests look at; the returned string
    // is kept for Offers.
    state_string_ = screen_->ReadState();
    return state_->screenMode == table.screenMode;
  }

  // A window rectangle in game-frame coordinates.
  Rect InFrame(const Rect& r) const {
    // With the frame's corner at (100, 50), a rectangle starting at (130, 90) starts at (30, 40)
    // in the frame, the coordinates the page's click areas use.
    return {r.left - frame_.left, r.top - frame_.top, r.right - frame_.left, r.bottom - frame_.top};
  }

  VirtualClock clock_;
  ScreenOptions options_;
  ReferenceImages references_;
  std::unique_ptr<SimDesktop> desktop_;
  std::unique_ptr<PlayState> state_;
  std::unique_ptr<GameScreen> screen_;
  // Belongs to the table of the latest Read, so InFrame must not be given rectangles from an
  // earlier one.
  Rect frame_;
  std::string state_string_;
};

TEST_F(PageButtonsTest, HoldTheRectanglesKestrelClicksIn) {
  struct Case {
    const char* page;
    std::int32_t mode;
    ButtonSlot slot;
    bool bucket, outOfCoins;
    std::int32_t bet;
    std::int32_t betChoice;  // steers the stake rule to offer minus or plus
  };
  const Case cases[] = {
      {"play", kWelcomeScreen, ButtonSlot::kWelcomePlay, false, false, 200, 0},
      {"bucket", kPlayScreen, ButtonSlot::kBucket, true, false, 200, 0},
      {"outOfCoins", kPlayScreen, ButtonSlot::kOutOfCoins, false, true, 200, 0},
      {"minus", kPlayScreen, ButtonSlot::kLowerBet, false, false, 3000, 1},
      {"plus", kPlayScreen, ButtonSlot::kRaiseBet, false, false, 200, 11},
      {"spin", kPlayScreen, ButtonSlot::kSpin, false, false, 200, 0},
      {"claim", kRefillScreen, ButtonSlot::kClaim, false, false, 200, 0},
      {"continue", kRefillScreen, ButtonSlot::kContinue, false, false, 200, 0},
      {"playAgain", kPlayAgainScreen, ButtonSlot::kPlayAgain, false, false, 200, 0},
      {"collect", kTreasureScreen, ButtonSlot::kCollect, false, false, 200, 0},
      {"great", kRankScreen, ButtonSlot::kRankOk, false, false, 200, 0},
  };
  for (const Case& c : cases) {
    // Eleven cases in three frames make 33 separate readings, so a button has to fit its click
    // area in each frame.
    for (std::int32_t frame = 0; frame <= 2; ++frame) {
      SCOPED_TRACE(std::string(c.page) + " frame " + std::to_string(frame));
      TableState table = DefaultTableState(c.mode);
      table.frame = frame;
      table.bucket = c.bucket;
      table.outOfCoins = c.outOfCoins;
      table.bet = c.bet;
      options_.betChoice = c.betChoice;
      ASSERT_TRUE(Read(table));
      // The rectangle is asked for once the reading offers the button; otherwise the test stops
      // and prints the state string.
      ASSERT_TRUE(Offers(state_string_, c.slot)) << state_string_;
      const Rect clicked = InFrame(screen_->Button(c.slot));
      EXPECT_TRUE(Holds(PageButton(c.page), clicked))
          << "Kestrel clicks in " << clicked.left << "," << clicked.top << " - " << clicked.right
          << "," << clicked.bottom;
    }
  }
}

TEST_F(PageButtonsTest, HoldTheBoxesAroundTheChoicePoints) {
  ASSERT_TRUE(Read(DefaultTableState(kChooseOneScreen)));
  const std::vector<Rect> choices = PageChoices();
  // The loop below uses one index for both lists, so their lengths must agree first. Their order
  // is checked with it, as point i must fall in area i.
  ASSERT_EQ(state_->choiceList.size(), choices.size());
  for (std::size_t i = 0; i < choices.size(); ++i) {
    SCOPED_TRACE(i);
    const Point p = state_->choiceList[i];
    // Three pixels each way with both ends counted is a 7 by 7 box: a point at x = 100 gives 97 to
    // 103.
    const Rect box =
        InFrame({p.x - kHintBoxPx, p.y - kHintBoxPx, p.x + kHintBoxPx, p.y + kHintBoxPx});
    EXPECT_TRUE(Holds(choices[i], box));
  }
}

TEST_F(PageButtonsTest, HoldTheBoxesAroundThePickPoints) {
  const SheetResult made = MakeSpriteSheet();
  // Must come before the next line, which looks inside the sheet.
  ASSERT_TRUE(made.sheet) << made.error;
  const Bitmap& marker = made.sheet->sprites[made.sheet->markerSprite].picture;
  for (std::int32_t mode : {kPickScreen, kPlayScreen}) {
    SCOPED_TRACE(mode);
    TableState table = DefaultTableState(mode);
    // Shows a marker at every default place, so the number of points read can be held against the
    // sheet's places.
    table.picks = static_cast<std::int32_t>(DefaultPickPlaces().size());
    ASSERT_TRUE(Read(table));
    const std::vector<Point>& places = made.sheet->markerPlaces.at(mode);
    ASSERT_EQ(state_->pickList.size(), places.size());
    for (const Point& p : state_->pickList) {
      const Rect box =
          InFrame({p.x - kHintBoxPx, p.y - kHintBoxPx, p.x + kHintBoxPx, p.y + kHintBoxPx});
      // Points are not paired with places by index, so the reader may list them in another order.
      // The marker's last pixel is at + size - 1 because Holds counts edges: 40 pixels from x =
      // 100 end at 139.
      const bool held = std::any_of(places.begin(), places.end(), [&](const Point& at) {
        return Holds({at.x, at.y, at.x + marker.width - 1, at.y + marker.height - 1}, box);
      });
      EXPECT_TRUE(held) << "pick point " << p.x << "," << p.y;
    }
  }
}

}  // namespace
}  // namespace kestrel::practice
