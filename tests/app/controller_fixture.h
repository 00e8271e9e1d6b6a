#pragma once

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/event_log.h"
#include "app/play_controller.h"
#include "app/play_view.h"
#include "app/running_time.h"
#include "app/timer_ids.h"
#include "engine/engine.h"
#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/pumping_clock.h"
#include "platform/sim/sim_desktop.h"
#include "platform/virtual_timers.h"
#include "practice/layout.h"
#include "practice/render.h"
#include "screen/game_screen.h"
#include "settings/settings.h"
#include "tests/support/scripted_game.h"

namespace kestrel::testing {

// Starts the engine's workers on real threads that wait while the gate is
// closed, so a test can keep a search running as long as it likes.
class WorkerGate {
 public:
  WorkerStarter Starter() {
    return [this](std::function<void()> job) -> std::optional<std::thread> {
      ++started_;
      return std::thread([this, job = std::move(job)] {
        {
          std::unique_lock<std::mutex> lock(mutex_);
          opened_.wait(lock, [this] { return open_; });
        }
        job();
      });
    };
  }
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  bool IsOpen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
  }
  // Workers started so far (UI thread only).
  int Started() const { return started_; }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = true;
  int started_ = 0;
};

// The main window as the controller sees it, writing down what it is told.
class RecordingView : public PlayView {
 public:
  void SetText(int slot, const std::string& text) override {
    texts.at(static_cast<std::size_t>(slot)) = text;
    if (slot == kStatusSlot) statusWrites.push_back(text);
  }
  void ShowState(const StateString& state) override {
    states.push_back(state);
    if (duringShowState) duringShowState();
  }
  void ShowMove(const MoveList& m) override { moves.push_back(m); }
  void SetAutoPlayLook(bool on) override { looks.push_back(on); }
  void EnableShowHint(bool enabled) override { showHintEnabled = enabled; }
  bool IsOverAutoPlayButton(Point screen) override { return autoPlayButton.Contains(screen); }

  std::array<std::string, 6> texts;
  std::vector<std::string> statusWrites;
  std::vector<StateString> states;
  std::vector<MoveList> moves;
  std::vector<bool> looks;
  bool showHintEnabled = true;
  Rect autoPlayButton{1619, 333, 1713, 364};  // on Kestrel's window, in screen pixels
  std::function<void()> duringShowState;      // e.g. a repaint that serves the event loop
};

// The controller with everything real around it: the game screen on a
// simulated desktop, the engine with its worker threads, timers on a
// virtual clock. The game is a practice screen in a browser window, or the
// scripted game.
class ControllerTest : public ::testing::Test {
 protected:
  static constexpr WindowRect kBrowserRect{40, 30, 1040, 890};  // 1000 x 860

  ControllerTest() {
    timers_.SetBeforeEachFiring([this] {
      // In virtual time a search outruns every timer, unless held back.
      if (gate_.IsOpen()) state_.JoinSearchWorker();
      if (game_) game_->Update();
    });
    log_.WriteTo(&logText_);
    desktop_.SetCursor({700, 900});
  }
  void TearDown() override {
    EXPECT_EQ(timers_.RefusedReentries(), 0u) << "a handler came due inside itself";
  }
  ~ControllerTest() override {
    gate_.Open();
    controller_.reset();
    screen_.reset();
  }

  // Shows `table` in the browser window, making the window first.
  void ShowTable(practice::TableState table) {
    table.windowWidth = kBrowserRect.Width();
    table.windowHeight = kBrowserRect.Height();
    if (browser_ == kNoWindow) {
      WindowInfo info;
      info.title = "Plumkin Slots - Vantor Games - Chromium";
      info.className = "Chromium";
      info.outer = kBrowserRect;
      info.visible = true;
      browser_ = desktop_.AddWindow(info);
      desktop_.SetForeground(browser_);
    }
    desktop_.SetPixels(browser_, practice::RenderScreen(table));
    table_ = table;
  }
  void ShowMode(std::int32_t mode) { ShowTable(practice::DefaultTableState(mode)); }
  // Another program's window (an editor) to the right of the browser; it
  // does not take the focus by itself.
  WindowId AddEditorWindow() {
    WindowInfo info;
    info.title = "Editor";
    info.className = "Editor";
    info.outer = {1100, 100, 1500, 500};
    info.visible = true;
    return desktop_.AddWindow(info);
  }
  // The play screen with its SPIN button dark (the reels have stopped, the
  // game offers nothing): the state holds no 'X', and the board the engine
  // searches is left as the test puts it.
  void ShowPlayScreenWithoutSpin() {
    ShowMode(kPlayScreen);
    Bitmap pixels = practice::RenderScreen(table_);
    const Rect spin = OnTable(practice::kSpinOffset);
    for (std::int32_t y = spin.top - 2; y <= spin.bottom + 2; ++y) {
      for (std::int32_t x = spin.left - 2; x <= spin.right + 2; ++x) pixels.SetColour(x, y, 0);
    }
    desktop_.SetPixels(browser_, pixels);
  }
  // A board on which the engine's search finds a move: cells 6, 7 and 0
  // match, cell 5 is the odd one.
  void PutBoardWithAMove() {
    const std::int32_t symbols[] = {1, 3, 4, 5, 6, 2, 1, 1, 3, 4};
    state_.boardList.clear();
    for (std::int32_t i = 0; i < 10; ++i) {
      state_.boardList.emplace_back(symbols[i], 200 + (i % 5) * 100, 300 + (i / 5) * 100);
    }
  }
  // Plays the scripted game in place of a practice screen, in a window just
  // large enough for it (every read captures the whole window).
  static constexpr WindowRect kGameRect{40, 30, 840, 730};  // 800 x 700
  void PlayScriptedGame(GameScript script = {}) {
    game_ = std::make_unique<ScriptedGame>(desktop_, clock_, kGameRect, script);
    browser_ = game_->Window();
  }

  // Makes the controller and starts it, as the window's initialisation does.
  void Start() {
    screen_ = std::make_unique<GameScreen>(desktop_, pumping_, state_, references_,
                                           std::filesystem::path{});
    controller_ = std::make_unique<PlayController>(*screen_, engine_, state_, settings_, timers_,
                                                   clock_, desktop_, view_, log_);
    controller_->Start();
  }
  PlayController& Controller() { return *controller_; }
  GameScreen& Screen() { return *screen_; }

  void Run(std::uint32_t ms) { timers_.RunFor(ms); }
  bool RunUntil(const std::function<bool()>& done, std::uint32_t limitMs) {
    return timers_.RunUntil(done, limitMs);
  }
  // Runs until the status reads "Monitoring game..." (10 s at most).
  bool RunUntilMonitoring() {
    return RunUntil([this] { return controller_->Status() == kStatusMonitoring; }, 10000);
  }
  // Runs the search ticks until the game is located (on the practice
  // screen last shown, if any), then presses AutoPlay.
  void StartAutoPlay() {
    ASSERT_TRUE(RunUntil(
        [this] { return screen_->IsReady() && (game_ || state_.screenMode == table_.screenMode); },
        10000));
    controller_->ToggleAutoPlay();
    ASSERT_TRUE(controller_->IsAutoPlaying());
  }

  // The clicks sent so far: the cursor position of every left press.
  std::vector<Point> Clicks() const {
    std::vector<Point> at;
    for (const SimDesktop::Event& e : desktop_.Events()) {
      if (e.kind == SimDesktop::Event::Kind::kButton && e.down) at.push_back(e.at);
    }
    return at;
  }
  // The log's lines so far.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(logText_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Lines whose event is `event`, without their time.
  std::vector<std::string> LogEvents(const std::string& event) const {
    std::vector<std::string> found;
    for (const std::string& line : LogLines()) {
      const std::size_t space = line.find(' ');
      if (line.compare(space + 1, event.size() + 1, event + " ") == 0 ||
          line.substr(space + 1) == event) {
        found.push_back(line.substr(space + 1));
      }
    }
    return found;
  }
  // The virtual times at which timer `id` fired, and was set, so far.
  std::vector<std::uint64_t> Firings(TimerId id) const {
    return Times(id, VirtualTimers::Entry::Kind::kFire);
  }
  std::vector<std::uint64_t> SetTimes(TimerId id) const {
    return Times(id, VirtualTimers::Entry::Kind::kSet);
  }
  std::vector<std::uint64_t> Times(TimerId id, VirtualTimers::Entry::Kind kind) const {
    std::vector<std::uint64_t> at;
    for (const VirtualTimers::Entry& e : timers_.History()) {
      if (e.id == id && e.kind == kind) at.push_back(e.at);
    }
    return at;
  }
  // The time of the log's first line that reads `text` after its time;
  // nullopt when there is none.
  std::optional<std::uint64_t> LogTimeOf(const std::string& text) const {
    for (const std::string& line : LogLines()) {
      const std::size_t space = line.find(' ');
      if (line.substr(space + 1) == text) return std::stoull(line.substr(0, space));
    }
    return std::nullopt;
  }
  // Screen position of a point relative to the browser window.
  static Point OnScreen(Point inWindow) {
    return {kBrowserRect.left + inWindow.x, kBrowserRect.top + inWindow.y};
  }
  // A window-relative rectangle of the practice table, by the game origin.
  Rect OnTable(const Rect& offset) const {
    return practice::At(practice::OriginOf(table_), offset);
  }

  SimDesktop desktop_{{1920, 1080}};
  VirtualClock clock_;
  VirtualTimers timers_{clock_};
  PumpingClock pumping_{clock_, timers_};
  WorkerGate gate_;
  PlayState state_;
  Engine engine_{state_, gate_.Starter()};
  ReferenceImages references_;
  Settings settings_;
  RecordingView view_;
  std::ostringstream logText_;
  EventLog log_{clock_};
  WindowId browser_ = kNoWindow;
  practice::TableState table_;
  std::unique_ptr<ScriptedGame> game_;
  std::unique_ptr<GameScreen> screen_;
  std::unique_ptr<PlayController> controller_;
};

}  // namespace kestrel::testing
