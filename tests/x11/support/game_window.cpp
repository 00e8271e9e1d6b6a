/*
 * Shows a rendered game page in a test window, plays turns on it and checks where the clicks
 * landed. GamePage supplies the picture and the button places from one table state,
 * GamePlayer::Turn makes the clicks that the log records, and ClickAudit::Check pairs that log
 * with the presses TakePresses reads from the client's connection. Check belongs after the turns
 * it judges.
 */
#include "tests/x11/support/game_window.h"

#include <algorithm>
#include <thread>

namespace kestrel::xtest {

GamePage::GamePage() : table(practice::DefaultTableState(kPlayScreen)) {
  table.windowWidth = kWidth;
  table.windowHeight = kHeight;
  // Rendered after the size is set, so the picture fills the window that Plan asks for.
  picture = practice::RenderScreen(table);
}

// The plan points at this page's picture, so the page must stay in place until the window is
// created.
WindowPlan GamePage::Plan(Point at, const std::string& title) const {
  return {.title = title,
          .instance = "chromium",
          .className = "Chromium",
          .rect = {at.x, at.y, at.x + kWidth, at.y + kHeight},
          .picture = &picture,
          .eventMask = XCB_EVENT_MASK_BUTTON_PRESS};
}

Rect GamePage::Button(ButtonSlot slot) const {
  const Point origin = practice::OriginOf(table);
  switch (slot) {
    case ButtonSlot::kRaiseBet:
      return practice::At(origin, practice::kPlusOffset);
    case ButtonSlot::kLowerBet:
      return practice::At(origin, practice::kMinusOffset);
    case ButtonSlot::kSpin:
      return practice::At(origin, practice::kSpinOffset);
    default:
      ADD_FAILURE() << "no such button on the play screen";
      return {};
  }
}

std::vector<Press> TakePresses(TestClient& client, std::size_t expected) {
  std::vector<Press> presses;
  // The round trip brings in presses the server has already sent, so with `expected` at 0 one pass
  // over the queue is enough.
  client.Sync();
  const auto deadline = std::chrono::steady_clock::now() + kEventBound;
  for (;;) {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(client.Conn())) {
      const Event e(raw);
      if ((e->response_type & 0x7F) != XCB_BUTTON_PRESS) continue;
      const auto* p = reinterpret_cast<const xcb_button_press_event_t*>(e.get());
      presses.push_back({p->event, {p->root_x, p->root_y}, {p->event_x, p->event_y}});
    }
    if (presses.size() >= expected || std::chrono::steady_clock::now() >= deadline ||
        xcb_connection_has_error(client.Conn())) {
      return presses;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// True means the game was found, not that it was played: if it cannot be brought to the front, no
// move is made.
bool GamePlayer::Turn() {
  screen.ReadState();
  if (!screen.IsReady()) return false;
  if (screen.IsGameForeground() || screen.BringGameToFront()) {
    MoveList moves;
    for (const ButtonSlot b : Pressed()) moves.push_back(MoveOf(b));
    screen.PlayMoves(moves);
  }
  return true;
}

void ClickAudit::Check(const std::function<bool(xcb_window_t)>& isGame) {
  const std::vector<SentClick>& sent = log_.sent;
  // With 5 clicks sent and 3 checked, this waits for 2 presses; surplus ones already queued are
  // returned too.
  for (const Press& p : TakePresses(client_, sent.size() - checked_)) {
    if (!isGame(p.window)) {
      ADD_FAILURE() << "a click at (" << p.root.x << ", " << p.root.y << ") landed on window "
                    << p.window << ", which shows no game";
      continue;
    }
    if (checked_ >= sent.size()) {
      ADD_FAILURE() << "a press on the game that Kestrel did not announce";
      continue;
    }
    // Presses and clicks are paired in order. A press on a foreign window uses up no click, so the
    // count below fails as well.
    const SentClick& click = sent[checked_++];
    EXPECT_EQ(p.window, click.window) << "the game window Kestrel meant";
    EXPECT_EQ(p.root, click.at) << "where Kestrel said it clicks";
    EXPECT_TRUE(std::any_of(buttons_.begin(), buttons_.end(),
                            [&](ButtonSlot b) { return page_.Button(b).Contains(p.inside); }))
        << "(" << p.inside.x << ", " << p.inside.y << ") in the game is none of its buttons";
  }
  EXPECT_EQ(checked_, sent.size()) << "a click reached no game window (the root, a frame)";
  // Missing clicks are written off here, or they would shift every pairing in the next check.
  checked_ = sent.size();
}

}  // namespace kestrel::xtest
