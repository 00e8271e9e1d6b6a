/*
 * Passes the play controller's display calls on to the skinned window and the board display. Both
 * are held by reference and must outlive this object. Status texts are also copied into a short
 * queue on their way through.
 */
#include "app/main_window_view.h"

#include "ui/kestrel_display.h"
#include "ui/skin_dialog.h"

namespace kestrel {
namespace {

constexpr std::size_t kRecentStatusLines = 10;

}  // namespace

MainWindowView::MainWindowView(CSkinDialog& window, KestrelDisplay& display)
    : window_(window), display_(display) {}

void MainWindowView::SetText(int slot, const std::string& text) {
  window_.SetText(slot, text, true);
  if (slot != kStatusSlot) return;
  recentStatus_.push_back(text);
  // One line is added per call, so one pop is enough: the eleventh line pushes out the first.
  if (recentStatus_.size() > kRecentStatusLines) recentStatus_.pop_front();
}

void MainWindowView::ShowState(const StateString& state) {
  display_.ShowState(state);
}

void MainWindowView::ShowMove(const MoveList& moves) {
  display_.ShowMove(moves);
}

void MainWindowView::SetAutoPlayLook(bool on) {
  window_.SetAutoPlayLook(on);
}

void MainWindowView::EnableShowHint(bool enabled) {
  window_.EnableShowHint(enabled);
}

bool MainWindowView::IsOverAutoPlayButton(Point screen) {
  return window_.IsOverAutoPlayButton(screen);
}

}  // namespace kestrel
