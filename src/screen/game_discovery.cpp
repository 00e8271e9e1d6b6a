// Choosing the window the game is looked for in.
#include <algorithm>

#include "screen/game_screen.h"
#include "screen/window_discovery.h"

namespace kestrel {

bool GameScreen::IsOwnWindow(WindowId window) {
  if (window == state_.mainWindow) return true;
  const std::vector<WindowId> own = desktop_.OwnWindows();
  return std::find(own.begin(), own.end(), window) != own.end();
}

bool GameScreen::ShowsAt(const WindowInfo& window, Point origin) {
  return desktop_.WindowAt({window.outer.left + origin.x, window.outer.top + origin.y}) ==
         window.id;
}

bool GameScreen::FindGameWindow() {
  gameWindow_ = kNoWindow;

  // A confirmed window stays while it exists, shows and is not minimised.
  if (confirmedWindow_ != kNoWindow) {
    const std::optional<WindowInfo> confirmed = desktop_.Describe(confirmedWindow_);
    if (confirmed && confirmed->visible && !confirmed->minimised &&
        confirmed->type != WindowType::kDesktop) {
      gameWindow_ = confirmedWindow_;
      gameWindowInfo_ = *confirmed;
      return true;
    }
  }

  const bool located = origin_ != Point{0, 0};
  for (const WindowInfo& window : desktop_.TopLevelWindows()) {
    if (JudgeCandidate(window) != CandidateVerdict::kCandidate || IsOwnWindow(window.id)) continue;
    gameWindow_ = window.id;
    gameWindowInfo_ = window;
    if (located && confirmedWindow_ == kNoWindow) {
      // The game was found in the window of the last call: this window is
      // the game window only when it is that one (another may have come to
      // the top of the list since) and the game's own spot on the screen
      // belongs to it.
      if (window.id == previousWindow_ && ShowsAt(window, origin_)) confirmedWindow_ = window.id;
    }
    if (located && confirmedWindow_ != window.id) {
      confirmedWindow_ = kNoWindow;
      gameWindow_ = kNoWindow;
      return false;
    }
    break;
  }
  return gameWindow_ != kNoWindow;
}

}  // namespace kestrel
