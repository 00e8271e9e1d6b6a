// Kestrel follows and plays the game on the X11 desktop while another
// program makes, moves, resizes, renames, raises and destroys windows at
// random, the game window among them: every click it sends lands on a button
// of a game window that is there at that moment, and nothing is printed.
#include <xcb/xcb.h>

#include <algorithm>
#include <random>
#include <set>

#include "tests/x11/support/game_window.h"
#include "tests/x11/support/x11_fixture.h"

namespace kestrel::xtest {
namespace {

// Rounds of churn on each kind of server, so 1000 in all. A failure names
// its round; the seed makes it repeat.
constexpr int kRoundsPerServer = 500;
constexpr std::uint32_t kSeed = 20261213;
constexpr std::size_t kMostOtherWindows = 10;
// One in so many of Kestrel's waits sees a change.
constexpr std::int32_t kWaitsPerChange = 4;

// What another program does to the desktop, one change a round.
enum class Change {
  kMakeWindow,
  kCoverTheGame,
  kDestroyWindow,
  kMoveWindow,
  kResizeWindow,
  kRenameWindow,
  kRaiseWindow,
  kRaiseTheGame,
  kMoveTheGame,
  kResizeTheGame,
  kRenameTheGame,
  kReplaceTheGame,
};
constexpr int kChangeKinds = 12;
// How often each change comes, in the order above.
constexpr double kChangeWeights[kChangeKinds] = {5, 3, 4, 3, 3, 3, 2, 3, 2, 2, 2, 1};

// Another program's windows and the game's own, changed at random.
class Churn {
 public:
  Churn(TestClient& client, const GamePage& page, bool managed)
      : client_(client), page_(page), managed_(managed), random_(kSeed) {}

  bool ShowGame() {
    game_ = client_.Create(page_.Plan({Between(0, 700), Between(0, 150)}));
    games_.insert(game_);
    return game_ != XCB_WINDOW_NONE;
  }
  // One change; the window manager, if any, has dealt with it on return.
  void Act() {
    ++rounds_;
    Settle();
    std::discrete_distribution<int> pick(std::begin(kChangeWeights), std::end(kChangeWeights));
    const auto change = static_cast<Change>(pick(random_));
    ++counts_[static_cast<int>(change)];
    switch (change) {
      case Change::kMakeWindow:
        MakeWindow(RandomRect());
        break;
      case Change::kCoverTheGame: {
        // A window over one of the buttons Kestrel presses.
        const WindowRect client = client_.ClientRect(game_);
        const std::vector<ButtonSlot> pressed = GamePlayer::Pressed();
        const Rect b = page_.Button(pressed[Index(pressed.size())]);
        const Point centre{client.left + (b.left + b.right) / 2,
                           client.top + (b.top + b.bottom) / 2};
        const std::int32_t w = Between(30, 400), h = Between(30, 300);
        MakeWindow({centre.x - Between(0, w), centre.y - Between(0, h), 0, 0}, w, h);
        break;
      }
      case Change::kDestroyWindow:
        if (!others_.empty()) {
          const std::size_t i = Index(others_.size());
          client_.Destroy(others_[i]);
          others_.erase(others_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
      case Change::kMoveWindow:
        if (!others_.empty())
          Configure(RandomOther(), Position(Between(-200, 1700), Between(-100, 900)));
        break;
      case Change::kResizeWindow:
        if (!others_.empty()) Configure(RandomOther(), Size(Between(40, 900), Between(40, 700)));
        break;
      case Change::kRenameWindow:
        if (!others_.empty()) Rename(RandomOther());
        break;
      case Change::kRaiseWindow:
        if (!others_.empty()) client_.Raise(RandomOther());
        break;
      case Change::kRaiseTheGame:
        // The user brings the game back up.
        client_.Raise(game_);
        break;
      case Change::kMoveTheGame:
        Configure(game_, Position(Between(-100, 1300), Between(-50, 400)));
        break;
      case Change::kResizeTheGame:
        // Smaller, cutting buttons off, or back to the whole picture; never
        // larger, which would repeat it.
        Configure(game_, Coin()
                             ? Size(Between(500, GamePage::kWidth), Between(400, GamePage::kHeight))
                             : Size(GamePage::kWidth, GamePage::kHeight));
        break;
      case Change::kRenameTheGame:
        Rename(game_);
        break;
      case Change::kReplaceTheGame:
        client_.Destroy(game_);
        Settle();
        EXPECT_TRUE(ShowGame()) << "round " << rounds_;
        break;
    }
    Settle();
  }
  // The window manager, if any, has caught up with everything so far: the
  // waits take no real time, and a press it holds back (it raises windows
  // on click) must reach its window before the cursor moves on, as it would
  // in the wait's real time.
  void Settle() {
    if (managed_) {
      EXPECT_TRUE(client_.SyncWindowManager()) << "round " << rounds_;
    } else {
      client_.Sync();
    }
  }
  // Whether Kestrel gets a change during one of its waits.
  bool DuringAWait() { return Between(0, kWaitsPerChange - 1) == 0; }
  bool Coin() { return Between(0, 1) == 0; }

  int Rounds() const { return rounds_; }
  int Count(Change change) const { return counts_[static_cast<int>(change)]; }
  bool WasGame(xcb_window_t w) const { return games_.contains(w); }

 private:
  std::int32_t Between(std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random_);
  }
  std::size_t Index(std::size_t size) {
    return static_cast<std::size_t>(Between(0, static_cast<std::int32_t>(size) - 1));
  }
  xcb_window_t RandomOther() { return others_[Index(others_.size())]; }
  WindowRect RandomRect() { return {Between(-200, 1700), Between(-100, 900), 0, 0}; }
  std::string RandomTitle() {
    static const char* const kTitles[] = {"Plumkin Slots - Chromium",
                                          "Plumkin Slots (2) - Chromium",
                                          "New Tab - Chromium",
                                          "",
                                          "Editor",
                                          "Plumkin Slots \xE2\x80\x94 \xC3\xBC\xE2\x9C\x93",
                                          "Terminal"};
    return kTitles[Index(std::size(kTitles))];
  }
  // A new title in _NET_WM_NAME and WM_NAME, or, as an older toolkit sets
  // it, only in WM_NAME as Latin-1.
  void Rename(xcb_window_t w) {
    const std::string title = RandomTitle();
    if (Coin()) {
      client_.SetTitle(w, title);
      return;
    }
    xcb_delete_property(client_.Conn(), w, client_.Atom("_NET_WM_NAME"));
    xcb_change_property(client_.Conn(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, static_cast<std::uint32_t>(title.size()), title.data());
  }
  void MakeWindow(WindowRect at, std::int32_t w = 0, std::int32_t h = 0) {
    if (others_.size() >= kMostOtherWindows) {
      client_.Destroy(others_.front());
      others_.erase(others_.begin());
    }
    static const char* const kClasses[] = {"Chromium", "Gedit", "XTerm"};
    WindowPlan plan{.title = RandomTitle(), .className = kClasses[Index(std::size(kClasses))]};
    plan.rect = {at.left, at.top, at.left + (w ? w : Between(100, 900)),
                 at.top + (h ? h : Between(80, 700))};
    plan.colour = static_cast<std::uint32_t>(Between(0, 0xFFFFFF));
    plan.eventMask = XCB_EVENT_MASK_BUTTON_PRESS;
    const xcb_window_t made = client_.Create(plan);
    EXPECT_NE(made, 0u) << "round " << rounds_ << ": another window did not come up";
    if (made == XCB_WINDOW_NONE) return;
    others_.push_back(made);
  }
  struct Configuration {
    std::uint16_t mask;
    std::uint32_t values[2];
  };
  static Configuration Position(std::int32_t x, std::int32_t y) {
    return {XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
            {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)}};
  }
  static Configuration Size(std::int32_t w, std::int32_t h) {
    return {XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
            {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)}};
  }
  // A window manager handles the request (ConfigureRequest) a moment later.
  void Configure(xcb_window_t w, const Configuration& c) {
    xcb_configure_window(client_.Conn(), w, c.mask, c.values);
  }
  TestClient& client_;
  const GamePage& page_;
  const bool managed_;
  std::mt19937 random_;
  int rounds_ = 0;
  int counts_[kChangeKinds] = {};
  xcb_window_t game_ = XCB_WINDOW_NONE;
  std::vector<xcb_window_t> others_;
  std::set<xcb_window_t> games_;
};

class X11ChurnTest : public DesktopTest {};

TEST_P(X11ChurnTest, EveryClickLandsOnAButtonOfALiveGameWindow) {
  const GamePage page;
  Churn churn(*client_, page, Managed());
  ASSERT_TRUE(churn.ShowGame());

  GamePlayer player(*desktop_);
  std::vector<std::string> reports;
  desktop_->SetErrorReporter([&](std::string_view m) { reports.emplace_back(m); });
  player.clock.during = [&] {
    if (churn.Rounds() < kRoundsPerServer && churn.DuringAWait()) {
      churn.Act();
    } else {
      churn.Settle();
    }
  };
  ClickAudit audit(*client_, page, GamePlayer::Pressed(), player.log);

  StderrCapture printed;
  while (churn.Rounds() < kRoundsPerServer && !HasFatalFailure()) {
    SCOPED_TRACE("round " + std::to_string(churn.Rounds()));
    churn.Act();
    player.Turn();
    audit.Check([&](xcb_window_t w) { return churn.WasGame(w); });
  }
  player.clock.during = nullptr;
  EXPECT_EQ(printed.Take(), "") << "nothing is printed";
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_FALSE(desktop_->ConnectionLost());
  EXPECT_FALSE(desktop_->IsButtonHeld(MouseButton::kLeft));

  // The churn did what it is for: the game moved, changed and went, windows
  // came over it, and Kestrel still found and played it.
  for (const Change c : {Change::kCoverTheGame, Change::kMoveTheGame, Change::kResizeTheGame,
                         Change::kRenameTheGame, Change::kReplaceTheGame}) {
    EXPECT_GT(churn.Count(c), 0) << static_cast<int>(c);
  }
  EXPECT_GT(player.log.sent.size(), 0u) << "Kestrel clicked the game";
  EXPECT_GT(player.log.covered, 0) << "and held clicks back where a window had come over it";
  std::printf("%zu clicks on the game, %d held back over a covered game\n", player.log.sent.size(),
              player.log.covered);
}

INSTANTIATE_TEST_SUITE_P(X11, X11ChurnTest, ::testing::Bool(), ServerKind);

}  // namespace
}  // namespace kestrel::xtest
