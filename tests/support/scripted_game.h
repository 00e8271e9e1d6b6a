#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/sim/sim_desktop.h"
#include "practice/table_state.h"
#include "screen/screen_mode.h"

namespace kestrel::testing {

// The rules of the scripted game: what things cost and pay, how long the
// timed scenes last, how often the special screens come.
struct GameScript {
  std::int64_t startCoins = 4000;
  std::int32_t bet = 200;
  std::int64_t bucketPrize = 1000;  // the free-coin bucket, shown at the start
  std::int64_t refillPrize = 5000;  // CLAIM on the refill screen
  std::int64_t pickPrize = 100;     // each pumpkin picked
  std::int32_t picksToTreasure = 3;
  std::int64_t treasurePrize = 500;  // COLLECT
  std::int64_t choicePrize = 250;    // a plumkin chosen
  std::int64_t bigWinPrize = 1000;
  std::int64_t freeSpinPrize = 400;  // paid by a free spin: the FREE SPIN lamp lights
  std::uint32_t spinMs = 1500;       // reels in motion
  std::uint32_t bigWinMs = 2000;     // the celebration
  std::uint32_t loadingMs = 1200;    // after PLAY AGAIN
  std::int32_t spinsPerRound = 25;   // the round ends (PLAY AGAIN) after this many spins
  bool welcomeFirst = true;          // starts on the welcome screen, else on the play screen
  std::uint32_t seed = 20240611;     // the outcomes of the spins
};

// A small slot game on the simulated desktop, drawn by the practice
// renderer: a browser window whose screens change when their buttons are
// clicked and when timed scenes end. SPIN costs the bet and sets the reels
// going; the outcome (nothing, a small or big win, a bonus pick, a choice, a
// free spin, a rank up) comes from its own seeded generator; the round ends
// with PLAY AGAIN; an empty purse shows OUT OF COINS, which leads to the
// refill screen.
//
// The game reacts to what happened on the desktop when Update is called:
// the clicks sent since the last call (a press and release of the left
// button over its window), and the passing of time on `clock`. It keeps
// its own truth: every click and whether it hit something clickable on the
// screen then showing, the spins played, the balance, and each time a start
// point (the play screen offering SPIN) was shown.
class ScriptedGame {
 public:
  ScriptedGame(SimDesktop& desktop, Clock& clock, WindowRect where, GameScript script = {});

  WindowId Window() const { return window_; }
  // Reacts to the clicks sent since the last call, then to the time.
  void Update();

  struct Click {
    Point screen;      // where it landed
    ScreenMode shown;  // the screen showing then
    bool hit = false;  // on something clickable of that screen
  };
  // A start point as shown: the play screen offering SPIN.
  struct StartPoint {
    std::int64_t balance = 0;
    bool redMark = false;  // the FREE SPIN lamp lit
  };

  const std::vector<Click>& Clicks() const { return clicks_; }
  std::int32_t StrayClicks() const;
  const std::vector<StartPoint>& StartPoints() const { return startPoints_; }
  std::int32_t SpinsPlayed() const { return spins_; }
  std::int64_t Balance() const { return table_.coins; }
  ScreenMode Showing() const { return static_cast<ScreenMode>(table_.screenMode); }
  // How many times each screen was shown.
  const std::map<ScreenMode, std::int32_t>& Shown() const { return shown_; }

 private:
  void OnClick(Point inWindow, Point screen);
  bool ClickPlay(Point p);
  void EndTimedScene();
  void SpinOutcome();
  void Go(ScreenMode mode, std::uint32_t lastsMs = 0);
  void Draw();
  std::uint32_t Random();

  SimDesktop& desktop_;
  Clock& clock_;
  GameScript script_;
  WindowId window_ = kNoWindow;
  practice::TableState table_;
  std::size_t eventsSeen_ = 0;
  bool pressed_ = false;
  std::uint32_t sceneEnds_ = 0;
  bool timedScene_ = false;
  std::int32_t spins_ = 0;
  std::int32_t picked_ = 0;
  std::uint32_t random_;
  std::vector<Click> clicks_;
  std::vector<StartPoint> startPoints_;
  std::map<ScreenMode, std::int32_t> shown_;
  // Drawing the reels in motion is slow: each look is drawn once and kept,
  // and the coin box of the last play screen is put into it.
  std::map<std::int32_t, Bitmap> spinningLooks_;
  Bitmap lastPlayScreen_;
};

}  // namespace kestrel::testing
