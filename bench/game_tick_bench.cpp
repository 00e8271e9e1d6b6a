// One tick of the game watcher: LocateGameArea and ReadState on a 1920 x 1080
// browser window. Lost: a page without the game, one region searched per
// tick. Stable: the play screen, watched in the 51 x 51 square. The capture
// itself is left out: the simulated desktop hands back the same frame in
// constant time (the real capture is measured by the X11 benchmark).

#include <benchmark/benchmark.h>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/sim/sim_desktop.h"
#include "practice/render.h"
#include "screen/game_screen.h"
#include "ui_picture.h"

namespace kestrel {
namespace {

// A desktop whose screen never changes: after the first capture each
// capture swaps the caller's buffer with a kept copy of the same frame.
class StillDesktop : public SimDesktop {
 public:
  using SimDesktop::SimDesktop;
  bool Capture(const WindowRect& area, Bitmap& into) override {
    if (!(area == keptArea_) || kept_.Empty()) {
      keptArea_ = area;
      if (!SimDesktop::Capture(area, kept_)) return false;
      into = kept_;
      return true;
    }
    std::swap(into, kept_);
    if (kept_.Empty()) kept_ = into;
    return true;
  }

 private:
  WindowRect keptArea_{};
  Bitmap kept_;
};

struct Watcher {
  explicit Watcher(Bitmap page) : desktop({1920, 1080}) {
    WindowInfo info;
    info.title = "Plumkin Slots - Chromium";
    info.className = "Chromium";
    info.outer = {0, 0, 1920, 1080};
    info.visible = true;
    const WindowId browser = desktop.AddWindow(info, std::move(page));
    desktop.SetForeground(browser);
  }
  StillDesktop desktop;
  VirtualClock clock;
  PlayState state;
  ReferenceImages references;
  GameScreen screen{desktop, clock, state, references, {}};
};

void LostTick(benchmark::State& s) {
  Watcher w(bench::UiPicture(1920, 1080));
  for (auto _ : s) {
    benchmark::DoNotOptimize(w.screen.ReadState());
    w.clock.Advance(500);
  }
}

void StableTick(benchmark::State& s) {
  practice::TableState table = practice::DefaultTableState(kPlayScreen);
  table.windowWidth = 1920;
  table.windowHeight = 1080;
  Watcher w(practice::RenderScreen(table));
  for (int i = 0; i < 6 && !w.screen.LocateGameArea(); ++i) {
  }
  if (w.state.screenMode != 8) return s.SkipWithError("the play screen was not found");
  for (auto _ : s) {
    benchmark::DoNotOptimize(w.screen.ReadState());
    benchmark::DoNotOptimize(w.screen.ReadCoins());
    w.clock.Advance(500);
  }
}

BENCHMARK(LostTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(StableTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
