#pragma once

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/play_types.h"
#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/window_id.h"

namespace kestrel {

inline constexpr std::size_t kButtonCount = 22;

// The state through which the play steps cooperate: the locator, the reader,
// the engine, move execution, the display and the controller. One instance per
// process, handed by reference to every step that needs it.
//
// Everything is touched on the UI thread only, except the engine's results
// (thinking flag and hint points), which its worker publishes: the worker
// stores the hint points and then clears `thinking` with release order; a
// reader that sees `thinking` clear with acquire order sees the final hints.
struct PlayState {
  PlayState() = default;
  PlayState(const PlayState&) = delete;
  PlayState& operator=(const PlayState&) = delete;
  // Waits for a running search, so no worker outlives the state it writes to.
  ~PlayState() { JoinSearchWorker(); }

  WindowId mainWindow = kNoWindow;  // the program's own window: never the game
  bool autoPlay = false;            // auto-play, or a Play Hint, is running
  bool playHint = false;            // the running auto-play ends after one move
  std::int32_t screenMode = 0;      // game screen found by the last location; 0 = none
  bool zoomResetPending = false;    // a zoom reset is owed to a newly chosen game window
  Point movePoint = kNoPoint;       // (x + 99, y - 284) of the current game origin

  BoardList boardList;            // the board the engine's search scans
  std::vector<Point> choiceList;  // places offered on the choose-one screen
  std::int32_t chosenIndex = -1;  // which choice to take; -1 = none
  std::vector<Point> pickList;    // pick markers found on a pick screen

  Rect displayRegion{0, 0, 0, 0};                     // the part of the game the display shows
  Bitmap displayImage;                                // capture of the display region; empty = none
  std::array<Bitmap, kButtonCount> buttonImageCache;  // first capture of each button
  Bitmap rankImage;                                   // the player's rank badge; empty = none

  std::atomic<bool> thinking{false};        // a board search runs on the worker
  std::atomic<Point> firstHint{kNoPoint};   // first place to act on for move 21
  std::atomic<Point> secondHint{kNoPoint};  // second place to act on for move 21
  bool optionsChanged = false;              // the next engine call counts as a change

  // The thread of the running (or last) board search; owned here so that the
  // state it writes to cannot be destroyed under it.
  std::thread searchWorker;

  void JoinSearchWorker() {
    if (searchWorker.joinable()) searchWorker.join();
  }
};

static_assert(std::atomic<Point>::is_always_lock_free, "hint points must be lock-free atomics");

}  // namespace kestrel
