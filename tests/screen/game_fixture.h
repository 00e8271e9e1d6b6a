#pragma once

#include <gtest/gtest.h>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/sim/sim_desktop.h"
#include "screen/game_screen.h"
#include "screen/reference_table.h"
#include "screen/screen_options.h"
#include "tests/support/pictures.h"

namespace kestrel::testing_game {

// Sizes of the reference images, as the game's screens show them.
inline std::pair<std::int32_t, std::int32_t> ReferenceSize(int number) {
  const ReferenceImage* image = FindReferenceImage(number);
  return image ? std::pair{image->width, image->height}
               : std::pair<std::int32_t, std::int32_t>{0, 0};
}

// Made-up reference images: each number a pattern of its own, whose base
// colours differ by 85 or more in some channel from every other number's.
inline Bitmap Pattern(int number) {
  const auto [w, h] = ReferenceSize(number);
  if (w == 0) return {};
  // The image's rank among all reference numbers picks its colours.
  std::uint32_t i = 0;
  for (const ReferenceGroup& group : ReferenceGroups()) {
    for (const ReferenceImage& image : group.images) i += image.number < number ? 1 : 0;
  }
  i = i * 37 % 64;  // spread neighbours apart
  const std::uint32_t base = (i % 4) * 85 | ((i / 4) % 4) * 85 << 8 | ((i / 16) % 4) * 85 << 16;
  Bitmap b = pictures::Solid(w, h, base);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      if ((x * 7 + y * 3 + number) % 5 == 0) b.SetColour(x, y, base ^ 0x808080);
  return b;
}

// A browser window on a simulated desktop, a game screen drawn inside it.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr WindowRect kBrowserRect{100, 50, 1380, 950};  // 1280 x 900
  static constexpr Point kOrigin{520, 420};                      // window-relative

  GameFixture() : references_(&Pattern) {
    WindowInfo info;
    info.title = "Plumkin Slots - Chromium";
    info.className = "Chromium";
    info.outer = kBrowserRect;
    info.visible = true;
    page_ = pictures::Solid(1280, 900, 0x604830);
    browser_ = desktop_.AddWindow(info, page_);
    desktop_.SetForeground(browser_);
    desktop_.SetCursor({5, 5});
  }

  GameScreen& Screen() {
    if (!screen_) {
      screen_ = std::make_unique<GameScreen>(desktop_, clock_, state_, references_, rankFile_);
    }
    screen_->SetOptions(options_);  // what the test chose, as the program keeps it in step
    return *screen_;
  }

  // Draws image `number` with its centre at window-relative (cx, cy).
  void Put(int number, Point centre) {
    const Bitmap b = Pattern(number);
    pictures::Paste(page_, b, centre.x - b.width / 2, centre.y - b.height / 2);
    desktop_.SetPixels(browser_, page_);
  }
  // Draws image `number` with its top-left at window-relative `at`.
  void PutAt(int number, Point at) {
    pictures::Paste(page_, Pattern(number), at.x, at.y);
    desktop_.SetPixels(browser_, page_);
  }
  void Fill(const Rect& r, std::uint32_t colour) {
    pictures::Paste(page_, pictures::Solid(r.Width(), r.Height(), colour), r.left, r.top);
    desktop_.SetPixels(browser_, page_);
  }
  void ClearPage() {
    page_ = pictures::Solid(1280, 900, 0x604830);
    desktop_.SetPixels(browser_, page_);
  }
  Point At(std::int32_t dx, std::int32_t dy) const { return {kOrigin.x + dx, kOrigin.y + dy}; }

  // Locates until found or six calls were made; true when found.
  bool LocateWithinSixCalls() {
    for (int call = 0; call < 6; ++call) {
      if (Screen().LocateGameArea()) return true;
    }
    return false;
  }

  SimDesktop desktop_{{1920, 1080}};
  VirtualClock clock_;
  PlayState state_;
  ScreenOptions options_;
  ReferenceImages references_;
  std::filesystem::path rankFile_;
  Bitmap page_;
  WindowId browser_ = kNoWindow;
  std::unique_ptr<GameScreen> screen_;
};

}  // namespace kestrel::testing_game
