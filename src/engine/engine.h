#pragma once

#include <functional>
#include <optional>
#include <thread>

#include "engine/play_state.h"
#include "engine/play_types.h"

namespace kestrel {

// Starts `job` on a new thread; nullopt when no thread could be made.
using WorkerStarter = std::function<std::optional<std::thread>(std::function<void()> job)>;

// The default starter: a plain std::thread.
WorkerStarter StartWorkerThread();

// Turns a state string into the one thing the player should do next.
//
// Answers, in order of precedence: the lowest button marked 'X' at positions
// 0..15; the chosen point of the choice list; a random point of the pick list;
// the result of the board search, which runs on a worker thread and is
// started at most once per change of the game state.
class Engine {
 public:
  explicit Engine(PlayState& state, WorkerStarter startWorker = StartWorkerThread());
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  virtual ~Engine() = default;

  // Returns at once with an empty list or exactly one entry: a button number
  // 0..15, or kActOnHintPoints. Never waits for a search. Throws
  // std::invalid_argument for a state shorter than 15 characters that holds no
  // 'X' within its length. UI thread only.
  MoveList FindMove(StateString state);

  // The worker's procedure: searches `board`, publishes the second hint point
  // (on a find), then the first, then clears the thinking flag.
  static void RunSearch(PlayState& state, const BoardList& board, Point movePoint);

 private:
  void StartSearch();

  PlayState& state_;
  WorkerStarter startWorker_;

  StateString lastState_;       // state of the latest call made while no search ran
  BoardList boardSnapshot_;     // board list taken together with lastState_
  StateString searchedState_;   // state for which the last search was started
  BoardList searchedSnapshot_;  // board on which the last search was started
};

}  // namespace kestrel
