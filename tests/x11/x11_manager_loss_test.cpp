// The desktop losing a part while Kestrel plays the game in a plain X
// window: the window manager dies (and comes back), the X server dies.
// Kestrel goes on where it can, never clicks beside the game, and says a
// lost display once.
#include <xcb/xcb.h>

#include <chrono>
#include <set>
#include <thread>

#include "tests/x11/support/game_window.h"
#include "tests/x11/support/x11_fixture.h"

namespace kestrel::xtest {
namespace {

// A window whose frame came or went is searched afresh, a part a turn.
constexpr int kTurnsPerPhase = 12;

std::unique_ptr<X11Desktop> ConnectTo(const XServer& server) {
  X11Options options;
  options.display = server.Display();
  std::string error;
  std::unique_ptr<X11Desktop> desktop = X11Desktop::Connect(options, &error);
  EXPECT_TRUE(desktop) << error;
  return desktop;
}

// Whether `window` is a child of the root (no frame around it).
bool Unframed(TestClient& client, xcb_window_t window) {
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(client.Conn(), xcb_query_tree(client.Conn(), window), nullptr);
  const bool top = tree && tree->parent == client.Root();
  std::free(tree);
  return top;
}

// Waits (up to kWindowBound) until `done` holds.
template <typename Done>
bool WaitFor(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kWindowBound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// When the window manager dies during a turn: Kestrel's waits in a turn are
// the pause before the first press, the press, the pause after it, the gap
// between the two moves, and so on.
struct Moment {
  const char* name;
  int wait;  // the turn's wait the death comes in; 0 between turns
};
constexpr Moment kMoments[] = {
    {"between turns", 0},
    {"in the pause before a press", 1},
    {"while the button is down", 2},
    {"between two moves", 4},
};

TEST(X11WindowManagerLoss, KestrelFollowsTheGameWhenTheManagerDiesAndComesBack) {
  XServer server({.windowManager = true});
  ASSERT_TRUE(server.Ok()) << server.Problem();
  TestClient client(server.Display());
  // A small tool window of another program beside the game, which must
  // never be clicked.
  const xcb_window_t editor = client.Create({.title = "Notes",
                                             .className = "Gedit",
                                             .rect = {1450, 100, 1850, 400},
                                             .eventMask = XCB_EVENT_MASK_BUTTON_PRESS});
  ASSERT_NE(editor, 0u);
  const GamePage page;
  const xcb_window_t game = client.Create(page.Plan({300, 100}));
  ASSERT_NE(game, 0u);
  const std::unique_ptr<X11Desktop> desktop = ConnectTo(server);
  ASSERT_TRUE(desktop);
  std::vector<std::string> reports;
  desktop->SetErrorReporter([&](std::string_view m) { reports.emplace_back(m); });
  GamePlayer player(*desktop);
  ClickAudit audit(client, page, GamePlayer::Pressed(), player.log);
  const auto isGame = [&](xcb_window_t w) { return w == game; };
  const auto listed = [&] {
    std::set<WindowId> ids;
    for (const WindowInfo& info : desktop->TopLevelWindows()) ids.insert(info.id);
    return ids;
  };
  const std::set<WindowId> both{game, editor};

  // The window manager dies; on return the server has given its windows
  // back to the root.
  // Kestrel's waits take no real time: in each, the window manager catches
  // up, so that a press it holds back (it raises windows on click) reaches
  // the game before the cursor moves on, as it would in the wait's real time.
  const auto catchUp = [&] {
    if (server.HasWindowManager()) {
      EXPECT_TRUE(client.SyncWindowManager());
    }
  };
  player.clock.during = catchUp;
  const auto killManager = [&] {
    catchUp();
    server.KillWindowManager();
    EXPECT_TRUE(WaitFor([&] { return Unframed(client, game) && Unframed(client, editor); }))
        << "the server kept the frames of a dead window manager";
  };
  // Turns until the game has been clicked `clicks` more times (at most
  // kTurnsPerPhase turns); whether it was.
  const auto playUntilClicked = [&](std::size_t clicks) {
    const std::size_t until = player.log.sent.size() + clicks;
    for (int turn = 0; turn < kTurnsPerPhase && player.log.sent.size() < until; ++turn) {
      player.Turn();
      audit.Check(isGame);
    }
    return player.log.sent.size() >= until;
  };

  StderrCapture printed;
  for (const Moment& moment : kMoments) {
    SCOPED_TRACE(moment.name);
    ASSERT_TRUE(desktop->HasWindowManager());
    EXPECT_TRUE(playUntilClicked(2)) << "the managed game is played";
    EXPECT_EQ(desktop->Describe(game).value_or(WindowInfo{}).outer, client.FrameRect(game));

    int waits = 0;
    player.clock.during = [&] {
      if (++waits == moment.wait) {
        killManager();
      } else {
        catchUp();
      }
    };
    if (moment.wait == 0) {
      killManager();
    } else {
      player.Turn();
      audit.Check(isGame);
      ASSERT_GE(waits, moment.wait) << "the turn made fewer waits";
    }
    player.clock.during = catchUp;
    ASSERT_FALSE(server.HasWindowManager());
    EXPECT_FALSE(desktop->HasWindowManager()) << "a dead manager's check window is gone";
    // A window shown now is in no list of the dead manager's, yet listed.
    const xcb_window_t late =
        client.Create({.title = "Late", .rect = {1450, 500, 1850, 700}, .map = false});
    xcb_map_window(client.Conn(), late);
    ASSERT_TRUE(client.WaitViewable(late, true));
    EXPECT_EQ(listed(), (std::set<WindowId>{game, editor, late}))
        << "the root's children, not the dead manager's stale client list";
    client.Destroy(late);

    // Without it, the root's children are the windows: the game shows
    // unframed, and Kestrel plays it there.
    EXPECT_TRUE(playUntilClicked(2)) << "the game is played with no window manager";
    EXPECT_EQ(player.screen.ReadBet(), page.table.bet);
    const std::optional<WindowInfo> bare = desktop->Describe(game);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->outer, client.ClientRect(game));
    EXPECT_EQ(player.screen.GameWindow(), game);

    // It comes back, frames the windows again, and Kestrel follows.
    ASSERT_TRUE(server.RestartWindowManager()) << server.Problem();
    EXPECT_TRUE(WaitFor([&] { return !Unframed(client, game); }));
    EXPECT_TRUE(desktop->HasWindowManager());
    EXPECT_EQ(listed(), both);
    EXPECT_TRUE(playUntilClicked(2)) << "the game is played under the new window manager";
    EXPECT_EQ(player.screen.ReadCoins(), page.table.coins);
    EXPECT_EQ(desktop->Describe(game).value_or(WindowInfo{}).outer, client.FrameRect(game));
  }
  audit.Check(isGame);
  EXPECT_EQ(printed.Take(), "") << "nothing is printed";
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_FALSE(desktop->ConnectionLost());
  EXPECT_FALSE(desktop->IsButtonHeld(MouseButton::kLeft));
}

TEST(X11DisplayLoss, AServerKilledDuringAClickStopsTheGameScreenQuietly) {
  XServer server({.windowManager = true});
  ASSERT_TRUE(server.Ok()) << server.Problem();
  std::vector<std::string> reports;
  const std::unique_ptr<X11Desktop> desktop = ConnectTo(server);
  ASSERT_TRUE(desktop);
  desktop->SetErrorReporter([&](std::string_view m) { reports.emplace_back(m); });
  GamePlayer player(*desktop);
  StderrCapture printed;
  {
    TestClient client(server.Display());
    const GamePage page;
    ASSERT_NE(client.Create(page.Plan({200, 100})), 0u);
    for (int turn = 0; turn < kTurnsPerPhase && player.log.sent.empty(); ++turn) player.Turn();
    ASSERT_FALSE(player.log.sent.empty()) << "the game is played";

    // The server dies in the pause before the next press; a turn in which
    // the game is not in front presses nothing and waits for nothing.
    const std::size_t clicks = player.log.sent.size();
    int waits = 0;
    player.clock.during = [&] {
      if (++waits == 1) server.KillServer();
    };
    for (int turn = 0; turn < kTurnsPerPhase && waits == 0; ++turn) player.Turn();
    player.clock.during = nullptr;
    ASSERT_GT(waits, 0) << "a turn came to its next press";
    EXPECT_EQ(player.log.sent.size(), clicks) << "no click is announced on a dead display";
  }
  // Every later turn fails at once, finds no game, and presses nothing.
  for (int turn = 0; turn < 3; ++turn) {
    EXPECT_FALSE(player.Turn());
    EXPECT_FALSE(player.screen.HasGameWindow());
    EXPECT_EQ(player.screen.ReadState(), StateTemplate());
  }
  EXPECT_TRUE(desktop->ConnectionLost());
  EXPECT_EQ(reports, (std::vector<std::string>{std::string(kXConnectionLost)}));
  EXPECT_EQ(printed.Take(), "") << "nothing is printed";
}

}  // namespace
}  // namespace kestrel::xtest
