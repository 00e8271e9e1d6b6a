// The X11 desktop's costs: capturing a 1920 x 1080 rectangle through MIT-SHM
// (converted into our buffer, or lent where the server put it) and through
// plain GetImage, next to a memcpy of the same size (the
// physical limit) and to the X server's own copy into shared memory; the
// listing of 30 windows (nothing changed since the last listing, one title
// changed, a window raised: then everything is asked again); and a full live tick (capture, locate,
// read) on a 1920 x 1080 browser window showing the play screen, as a location pass followed by
// ReadState (two passes) and as the program's own tick (one ReadState).
//
// Runs on $DISPLAY when set; otherwise it starts its own Xvfb (and openbox
// for the listing), or says why it cannot and runs nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/x11/x11_desktop.h"
#include "practice/render.h"
#include "screen/game_screen.h"
#include "tests/x11/support/bench_scene.h"
#include "tests/x11/support/x_server.h"

namespace kestrel {
namespace {

constexpr WindowRect kFullHd{0, 0, 1920, 1080};
constexpr std::size_t kFrameBytes = 1920u * 1080u * 4u;
constexpr int kListedWindows = 30;

std::unique_ptr<X11Desktop> Open(const std::string& display, bool sharedMemory) {
  X11Options options;
  options.display = display;
  options.useSharedMemory = sharedMemory;
  std::string error;
  std::unique_ptr<X11Desktop> desktop = X11Desktop::Connect(options, &error);
  if (!desktop) std::fprintf(stderr, "x11_capture_bench: %s\n", error.c_str());
  return desktop;
}

void SetFrameCounters(benchmark::State& s) {
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) *
                      static_cast<std::int64_t>(kFrameBytes));
  s.counters["GB/s"] = benchmark::Counter(static_cast<double>(kFrameBytes) / 1e9,
                                          benchmark::Counter::kIsIterationInvariantRate);
}

void Memcpy(benchmark::State& s) {
  std::vector<std::uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
  for (auto _ : s) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetFrameCounters(s);
}

void Capture(benchmark::State& s, X11Desktop* desktop) {
  Bitmap frame;
  for (auto _ : s) {
    if (!desktop->Capture(kFullHd, frame)) {
      s.SkipWithError("capture failed");
      break;
    }
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  SetFrameCounters(s);
}

// The same, with the pixels left in the shared segment (what a snapshot uses).
void CaptureLent(benchmark::State& s, X11Desktop* desktop) {
  Bitmap frame;
  LentPixels lent;
  for (auto _ : s) {
    if (!desktop->CaptureLent(kFullHd, frame, lent)) {
      s.SkipWithError("capture failed");
      break;
    }
    benchmark::DoNotOptimize(lent.top);
  }
  SetFrameCounters(s);
}

void ServerCopy(benchmark::State& s, xtest::RawSharedCapture* raw) {
  for (auto _ : s) {
    if (!raw->Grab(kFullHd)) {
      s.SkipWithError("shm get-image failed");
      break;
    }
    benchmark::DoNotOptimize(raw->FirstByte());
  }
  SetFrameCounters(s);
}

void List(benchmark::State& s, X11Desktop* desktop) {
  std::size_t listed = 0;
  for (auto _ : s) {
    const std::vector<WindowInfo> windows = desktop->TopLevelWindows();
    listed = windows.size();
    benchmark::DoNotOptimize(windows.data());
  }
  s.counters["windows"] = static_cast<double>(listed);
}

// Another client changes something before each listing, outside the time.
template <typename Change>
void ListAfter(benchmark::State& s, X11Desktop* desktop, Change change) {
  std::size_t listed = 0;
  int round = 0;
  for (auto _ : s) {
    s.PauseTiming();
    if (!change(++round)) {
      s.SkipWithError("the change did not happen");
      break;
    }
    s.ResumeTiming();
    const std::vector<WindowInfo> windows = desktop->TopLevelWindows();
    listed = windows.size();
    benchmark::DoNotOptimize(windows.data());
  }
  s.counters["windows"] = static_cast<double>(listed);
}

struct Watcher {
  explicit Watcher(Desktop& desktop) : screen(desktop, clock, state, references, {}) {}
  VirtualClock clock;
  PlayState state;
  ReferenceImages references;
  GameScreen screen;
};

bool FindGame(benchmark::State& s, Watcher& w) {
  bool found = false;
  for (int call = 0; call < 6 && !found; ++call) found = w.screen.LocateGameArea();
  if (!found) s.SkipWithError("the play screen was not found on the desktop");
  return found;
}

// A location pass and then ReadState, which makes a second pass of its own.
void LiveTick(benchmark::State& s, X11Desktop* desktop) {
  Watcher w(*desktop);
  if (!FindGame(s, w)) return;
  for (auto _ : s) {
    const bool stable = w.screen.LocateGameArea();
    benchmark::DoNotOptimize(stable);
    benchmark::DoNotOptimize(w.screen.ReadState());
  }
}

// What the program does every half second once the game is found: one
// ReadState (one location pass), and the coins read from the same snapshot.
void LiveRead(benchmark::State& s, X11Desktop* desktop) {
  Watcher w(*desktop);
  if (!FindGame(s, w)) return;
  for (auto _ : s) {
    benchmark::DoNotOptimize(w.screen.ReadState());
    benchmark::DoNotOptimize(w.screen.ReadCoins());
  }
}

// What the benchmarks run on; kept alive until they are done.
struct Desktops {
  std::unique_ptr<xtest::XServer> plainServer, managedServer;
  std::string plain, managed;  // display names; `managed` may be empty
  std::vector<std::unique_ptr<xtest::BenchScene>> scenes;
  WindowId managedSamples[2] = {kNoWindow, kNoWindow};  // two of the 30 windows under openbox
  std::vector<std::unique_ptr<X11Desktop>> desktops;
  std::unique_ptr<xtest::RawSharedCapture> raw;
  Bitmap page;
};

bool StartServers(Desktops& d) {
  if (const char* env = std::getenv("DISPLAY"); env && *env) {
    d.plain = env;
    return true;
  }
  d.plainServer = std::make_unique<xtest::XServer>(xtest::XServer::Options{});
  if (!d.plainServer->Ok()) {
    std::fprintf(stderr,
                 "x11_capture_bench: no DISPLAY and no Xvfb of its own (%s); nothing measured\n",
                 d.plainServer->Problem().c_str());
    return false;
  }
  d.plain = d.plainServer->Display();
  d.managedServer =
      std::make_unique<xtest::XServer>(xtest::XServer::Options{.windowManager = true});
  if (d.managedServer->Ok()) {
    d.managed = d.managedServer->Display();
  } else {
    std::fprintf(stderr, "x11_capture_bench: no window manager (%s); listing without one only\n",
                 d.managedServer->Problem().c_str());
  }
  return true;
}

X11Desktop* Keep(Desktops& d, std::unique_ptr<X11Desktop> desktop) {
  if (!desktop) return nullptr;
  d.desktops.push_back(std::move(desktop));
  return d.desktops.back().get();
}

// A 1920 x 1080 browser window with the play screen, and 29 more windows.
bool FillDesktop(Desktops& d, const std::string& display, bool withPage) {
  auto scene = std::make_unique<xtest::BenchScene>(display);
  if (!scene->Ok()) return false;
  for (int i = 1; i < kListedWindows; ++i) {
    const std::int32_t at = 20 * i;
    const WindowId w =
        scene->Show("Window " + std::to_string(i), "Bench", {at, at, at + 400, at + 300});
    if (w == kNoWindow) return false;
    if (!withPage && i <= 2) d.managedSamples[i - 1] = w;
  }
  if (withPage && !scene->Show("Plumkin Slots - Chromium", "Chromium", kFullHd, &d.page))
    return false;
  if (!withPage && !scene->Show("Window 30", "Bench", {700, 100, 1500, 700})) return false;
  d.scenes.push_back(std::move(scene));
  return true;
}

}  // namespace
}  // namespace kestrel

int main(int argc, char** argv) {
  using namespace kestrel;
  benchmark::Initialize(&argc, argv);
  Desktops d;
  if (!StartServers(d)) return 0;
  practice::TableState table;
  table.windowWidth = 1920;
  table.windowHeight = 1080;
  d.page = practice::RenderScreen(table);
  if (!FillDesktop(d, d.plain, true) || (!d.managed.empty() && !FillDesktop(d, d.managed, false))) {
    std::fprintf(stderr, "x11_capture_bench: could not put the windows up; nothing measured\n");
    return 1;
  }

  X11Desktop* shared = Keep(d, Open(d.plain, true));
  X11Desktop* plain = Keep(d, Open(d.plain, false));
  if (!shared || !plain) return 1;
  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("memcpy/1920x1080", Memcpy)->Unit(ms)->UseRealTime();
  if (shared->HasSharedMemory()) {
    d.raw = xtest::RawSharedCapture::Open(d.plain, kFrameBytes);
    if (d.raw)
      benchmark::RegisterBenchmark("capture/server_copy_only/1920x1080", ServerCopy, d.raw.get())
          ->Unit(ms)
          ->UseRealTime();
    benchmark::RegisterBenchmark("capture/shm/1920x1080", Capture, shared)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("capture/shm_lent/1920x1080", CaptureLent, shared)
        ->Unit(ms)
        ->UseRealTime();
  } else {
    std::fprintf(stderr, "x11_capture_bench: the server shares no memory; SHM not measured\n");
  }
  benchmark::RegisterBenchmark("capture/get_image/1920x1080", Capture, plain)
      ->Unit(ms)
      ->UseRealTime();
  const char* listName = shared->HasWindowManager() ? "list/30_windows/window_manager"
                                                    : "list/30_windows/no_window_manager";
  benchmark::RegisterBenchmark(listName, List, shared)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  if (!d.managed.empty()) {
    if (X11Desktop* managed = Keep(d, Open(d.managed, true))) {
      benchmark::RegisterBenchmark("list/30_windows/openbox", List, managed)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
      xtest::BenchScene* scene = d.scenes.back().get();
      const WindowId sample = d.managedSamples[0], other = d.managedSamples[1];
      benchmark::RegisterBenchmark("list/30_windows/openbox/one_title_changed",
                                   [=](auto& s) {
                                     ListAfter(s, managed, [=](int round) {
                                       scene->Retitle(sample,
                                                      "Window 1, take " + std::to_string(round));
                                       return true;
                                     });
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark("list/30_windows/openbox/a_window_raised",
                                   [=](auto& s) {
                                     ListAfter(s, managed, [=](int round) {
                                       return scene->Raise(round % 2 ? sample : other);
                                     });
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
  }
  benchmark::RegisterBenchmark("live_tick/stable/1920x1080", LiveTick, shared)
      ->Unit(ms)
      ->UseRealTime();
  benchmark::RegisterBenchmark("live_tick/read_state/1920x1080", LiveRead, shared)
      ->Unit(ms)
      ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
