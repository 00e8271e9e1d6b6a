#include "engine/engine.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/board_search.h"

namespace kestrel {
namespace {

constexpr std::size_t kButtonPositions = 16;  // only buttons 0..15 are moves

// The character at position i, reading the end of the string as a NUL the way
// a C string would. Past that end there is nothing to read.
char StateCharAt(const StateString& state, std::size_t i) {
  if (i < state.size()) return state[i];
  if (i == state.size()) return '\0';
  throw std::invalid_argument("state string too short: " + std::to_string(state.size()) +
                              " characters");
}

}  // namespace

WorkerStarter StartWorkerThread() {
  return [](std::function<void()> job) -> std::optional<std::thread> {
    try {
      return std::thread(std::move(job));
    } catch (const std::system_error&) {
      return std::nullopt;
    }
  };
}

Engine::Engine(PlayState& state, WorkerStarter startWorker)
    : state_(state), startWorker_(std::move(startWorker)) {
  state_.firstHint.store(kNoPoint, std::memory_order_release);
  state_.secondHint.store(kNoPoint, std::memory_order_release);
}

MoveList Engine::FindMove(StateString state) {
  const bool searching = state_.thinking.load(std::memory_order_acquire);
  // While a search runs, the board it scans and the state it answers stay put.
  if (!searching) {
    boardSnapshot_ = state_.boardList;
    lastState_ = state;
  }

  bool changed = searchedState_ != lastState_ || BoardsDiffer(boardSnapshot_, searchedSnapshot_);
  if (state_.optionsChanged) {
    changed = true;
    state_.optionsChanged = false;
  }

  // Lowest pressable button wins.
  for (std::size_t i = 0; i < kButtonPositions; ++i) {
    if (StateCharAt(state, i) == 'X') {
      searchedState_.clear();  // so that the next call counts as a change
      state_.firstHint.store(kNoPoint, std::memory_order_release);
      state_.secondHint.store(kNoPoint, std::memory_order_release);
      return {static_cast<std::int32_t>(i)};
    }
  }

  // A chosen place on a choose-one screen. An index outside the list means no
  // choice was made.
  const auto& choices = state_.choiceList;
  if (!choices.empty() && state_.chosenIndex >= 0 &&
      static_cast<std::size_t>(state_.chosenIndex) < choices.size()) {
    state_.firstHint.store(choices[static_cast<std::size_t>(state_.chosenIndex)],
                           std::memory_order_release);
    return {kActOnHintPoints};
  }

  // Any pick marker will do on a pick screen.
  const auto& picks = state_.pickList;
  if (!picks.empty()) {
    const auto r = static_cast<std::size_t>(std::rand());
    state_.firstHint.store(picks[r % picks.size()], std::memory_order_release);
    return {kActOnHintPoints};
  }

  // A search just started answers nothing yet, however fast its worker is:
  // the caller polls the thinking flag for its result.
  if (!searching && changed) {
    StartSearch();
    return {};
  }

  const Point first = state_.firstHint.load(std::memory_order_acquire);
  if (first.x > -1 && first.y > -1) return {kActOnHintPoints};
  return {};
}

void Engine::StartSearch() {
  searchedState_ = lastState_;
  searchedSnapshot_ = boardSnapshot_;
  state_.firstHint.store(kNoPoint, std::memory_order_release);
  state_.secondHint.store(kNoPoint, std::memory_order_release);

  // The previous worker has cleared the thinking flag; let it finish leaving.
  state_.JoinSearchWorker();
  state_.thinking.store(true, std::memory_order_release);

  // The worker scans its own copy of the board and of the move point, so the
  // UI thread stays free to change both while it runs.
  PlayState& shared = state_;
  auto worker = startWorker_([&shared, board = searchedSnapshot_, movePoint = state_.movePoint] {
    RunSearch(shared, board, movePoint);
  });
  if (worker) {
    state_.searchWorker = std::move(*worker);
  } else {
    state_.thinking.store(false, std::memory_order_release);
  }
}

void Engine::RunSearch(PlayState& state, const BoardList& board, Point movePoint) {
  const BoardSearchResult result = SearchBoard(board, movePoint);
  if (result.second) state.secondHint.store(*result.second, std::memory_order_release);
  state.firstHint.store(result.first, std::memory_order_release);
  state.thinking.store(false, std::memory_order_release);  // last act: the result is ready
}

}  // namespace kestrel
