#pragma once

#include <deque>
#include <string>

#include "app/play_view.h"

namespace kestrel {

class CSkinDialog;
class KestrelDisplay;

// The main window as the play controller sees it: the skinned window's text
// slots and buttons, and the board display. It also remembers the last
// status lines, for the bug report.
class MainWindowView : public PlayView {
 public:
  MainWindowView(CSkinDialog& window, KestrelDisplay& display);

  void SetText(int slot, const std::string& text) override;
  void ShowState(const StateString& state) override;
  void ShowMove(const MoveList& moves) override;
  void SetAutoPlayLook(bool on) override;
  void EnableShowHint(bool enabled) override;
  bool IsOverAutoPlayButton(Point screen) override;

  // The status lines written last, oldest first (at most a few).
  const std::deque<std::string>& RecentStatus() const { return recentStatus_; }

 private:
  CSkinDialog& window_;
  KestrelDisplay& display_;
  std::deque<std::string> recentStatus_;
};

}  // namespace kestrel
