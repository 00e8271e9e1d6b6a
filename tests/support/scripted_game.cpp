/*
 * Plays a slot game in a window of the simulated desktop, so that code clicking on it meets
 * screens that react. Update reads new button events and passes each finished click to OnClick,
 * which tests it against the current screen's layout, changes table_ and moves on through Go. Go
 * sets the screen and its end time, and Draw renders table_ into the window. Nothing happens
 * between calls of Update, so it has to be called again after input or after the clock moves.
 */
#include "tests/support/scripted_game.h"

#include <algorithm>

#include "practice/layout.h"
#include "practice/render.h"

namespace kestrel::testing {
namespace {

using practice::At;

// A drawn button still takes a click on its dark rim and shadow.
constexpr std::int32_t kRimPx = 2;
// Half the size of a pick marker, and the rim around it that still counts.
constexpr Point kMarkerHalf{6, 9};
// SpinOutcome copies this many default places, so there must be at least as many. A script's
// picksToTreasure must not be above it either, or the markers run out before the treasure screen
// comes.
constexpr std::int32_t kPickMarkers = 5;
constexpr std::int32_t kSmallWins[] = {100, 300, 600};

Rect Grown(const Rect& r, std::int32_t by) {
  return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

}  // namespace

// Go comes last because it draws at once, and so needs window_ and the size, stake and balance in
// table_.
ScriptedGame::ScriptedGame(SimDesktop& desktop, Clock& clock, WindowRect where, GameScript script)
    : desktop_(desktop), clock_(clock), script_(script), random_(script.seed) {
  table_.windowWidth = where.Width();
  table_.windowHeight = where.Height();
  table_.coins = script_.startCoins;
  table_.bet = script_.bet;
  table_.bucket = true;
  WindowInfo info;
  info.title = "Plumkin Slots - Vantor Games - Chromium";
  info.className = "Chromium";
  info.outer = where;
  info.visible = true;
  window_ = desktop_.AddWindow(info);
  desktop_.SetForeground(window_);
  // Events logged up to here are skipped, so earlier input is not taken for clicks on this game.
  eventsSeen_ = desktop_.Events().size();
  Go(script_.welcomeFirst ? kWelcomeScreen : kPlayScreen);
}

std::int32_t ScriptedGame::StrayClicks() const {
  return static_cast<std::int32_t>(
      std::count_if(clicks_.begin(), clicks_.end(), [](const Click& c) { return !c.hit; }));
}

// Steps a linear congruential generator, so a seed always gives the same run of outcomes. The low
// bits of such a generator repeat quickly, hence the shift.
std::uint32_t ScriptedGame::Random() {
  random_ = random_ * 1664525u + 1013904223u;
  return random_ >> 8;
}

// Handles clicks in log order, each against the screen the one before it left, and only then looks
// at the clock. A click that arrives with the end of a timed scene therefore still counts as made
// on that scene.
void ScriptedGame::Update() {
  const std::vector<SimDesktop::Event>& events = desktop_.Events();
  for (; eventsSeen_ < events.size(); ++eventsSeen_) {
    const SimDesktop::Event& e = events[eventsSeen_];
    if (e.kind != SimDesktop::Event::Kind::kButton || e.button != MouseButton::kLeft) continue;
    if (e.down) {
      // A click needs both its press and its release on this window; the point of release is the
      // one that counts.
      pressed_ = e.window == window_;
    } else if (pressed_ && e.window == window_) {
      pressed_ = false;
      // The position is looked up for each click, so a moved window still works: with its corner
      // at (100, 50), a release at (130, 90) becomes (30, 40). If the window is gone, the click is
      // not recorded.
      const std::optional<WindowInfo> info = desktop_.Describe(window_);
      if (info) OnClick({e.at.x - info->outer.left, e.at.y - info->outer.top}, e.at);
    }
  }
  // The difference is read as signed so that a late call is noticed: 30 ms past the end gives -30,
  // not a huge unsigned number.
  const auto untilEnd = static_cast<std::int32_t>(sceneEnds_ - clock_.TickCount());
  if (timedScene_ && untilEnd <= 0) EndTimedScene();
}

void ScriptedGame::OnClick(Point p, Point screen) {
  const Point o = practice::OriginOf(table_);
  // Kept before the switch, because Go changes screenMode and the record must name the screen that
  // was clicked.
  const auto shown = static_cast<ScreenMode>(table_.screenMode);
  const auto on = [&](const Rect& r) { return r.Contains(p); };
  bool hit = false;
  switch (table_.screenMode) {
    case kWelcomeScreen:
      hit = on(Grown(At(At(o, practice::kWelcomePlayOffset), practice::kWelcomePlayBody), kRimPx));
      if (hit) Go(kPlayScreen);
      break;
    case kPlayScreen:
      hit = ClickPlay(p);
      break;
    case kRefillScreen:
      if (on(Grown(At(At(o, practice::kClaimOffset), practice::kClaimBody), kRimPx))) {
        hit = true;
        table_.coins += script_.refillPrize;
        table_.outOfCoins = false;
        Go(kPlayScreen);
      } else if (on(Grown(At(At(o, practice::kContinueOffset), practice::kContinueBody), kRimPx))) {
        // outOfCoins stays set on this way out, so the notice on the play screen can open the
        // refill screen again.
        hit = true;
        Go(kPlayScreen);
      }
      break;
    case kPickScreen: {
      std::vector<Point>& places = table_.pickPlaces;
      const auto marker = std::find_if(places.begin(), places.end(), [&](Point m) {
        const Point c = At(o, m);
        return on(Grown(
            {c.x - kMarkerHalf.x, c.y - kMarkerHalf.y, c.x + kMarkerHalf.x, c.y + kMarkerHalf.y},
            kRimPx));
      });
      if (marker != places.end()) {
        hit = true;
        // One click takes one marker, the first whose box holds the point, and picks must follow
        // the number left.
        places.erase(marker);
        table_.picks = static_cast<std::int32_t>(places.size());
        table_.coins += script_.pickPrize;
        ++picked_;
        if (picked_ >= script_.picksToTreasure) {
          Go(kTreasureScreen);
        } else {
          Draw();
        }
      }
      break;
    }
    case kTreasureScreen:
      hit = on(Grown(At(o, practice::kCollectBodyOffset), kRimPx));
      if (hit) {
        table_.coins += script_.treasurePrize;
        Go(kPlayScreen);
      }
      break;
    case kChooseOneScreen:
      hit = std::any_of(practice::kChoiceOffsets.begin(), practice::kChoiceOffsets.end(),
                        [&](const Rect& r) { return on(At(o, r)); });
      if (hit) {
        table_.coins += script_.choicePrize;
        Go(kPlayScreen);
      }
      break;
    case kPlayAgainScreen:
      hit = on(Grown(At(o, practice::kPlayAgainBodyOffset), kRimPx));
      if (hit) Go(kLoadingScreen, script_.loadingMs);
      break;
    case kRankScreen:
      hit = on(Grown(At(o, practice::kRankButtonBody), kRimPx));
      if (hit) {
        ++table_.rank;
        Go(kPlayScreen);
      }
      break;
    default:
      break;  // the timed scenes take no clicks
  }
  clicks_.push_back({screen, shown, hit});
}

// Tells whether the click landed on something that reacts. The bucket and the out-of-coins notice
// are tested before the buttons, so they win where areas overlap.
bool ScriptedGame::ClickPlay(Point p) {
  const Point o = practice::OriginOf(table_);
  if (table_.bucket && At(o, practice::kBucketOffset).Contains(p)) {
    table_.bucket = false;
    table_.coins += script_.bucketPrize;
    Draw();
    return true;
  }
  if (table_.outOfCoins && At(o, practice::kOutOfCoinsOffset).Contains(p)) {
    Go(kRefillScreen);
    return true;
  }
  if (At(o, practice::kMinusOffset).Contains(p) || At(o, practice::kPlusOffset).Contains(p)) {
    return true;  // the stake stays as it is
  }
  if (!At(o, practice::kSpinOffset).Contains(p)) return false;
  // A balance equal to the stake still spins: 100 coins at a stake of 100 leave 0, and the next
  // press brings up the notice instead.
  if (table_.coins < table_.bet) {
    table_.outOfCoins = true;
    Draw();
    return true;
  }
  table_.coins -= table_.bet;
  table_.redMark = false;
  table_.win = 0;
  ++spins_;
  Go(kSpinningScreen, script_.spinMs);
  return true;
}

void ScriptedGame::EndTimedScene() {
  // Cleared first, since SpinOutcome may start the timed big win, and clearing afterwards would
  // leave that scene without an end.
  timedScene_ = false;
  if (table_.screenMode == kSpinningScreen) {
    SpinOutcome();
  } else {
    Go(kPlayScreen);
  }
}

// Out of 100 rolls, 60 win nothing, 20 a small win, 5 a big win, 4 lead to the picks, 3 to the
// choice, 4 give a free spin prize with the red mark and 4 raise the rank screen. Small wins draw
// a second random number, so changing a band shifts all later outcomes of a seed.
void ScriptedGame::SpinOutcome() {
  const std::uint32_t roll = Random() % 100;
  if (roll < 60) {
    // nothing won
  } else if (roll < 80) {
    table_.win = kSmallWins[Random() % std::size(kSmallWins)];
    table_.coins += table_.win;
  } else if (roll < 85) {
    table_.coins += script_.bigWinPrize;
    Go(kBigWinScreen, script_.bigWinMs);
    return;
  } else if (roll < 89) {
    picked_ = 0;
    const std::vector<Point>& places = practice::DefaultPickPlaces();
    table_.pickPlaces.assign(places.begin(), places.begin() + kPickMarkers);
    table_.picks = kPickMarkers;
    Go(kPickScreen);
    return;
  } else if (roll < 92) {
    Go(kChooseOneScreen);
    return;
  } else if (roll < 96) {
    table_.coins += script_.freeSpinPrize;
    table_.redMark = true;
  } else {
    Go(kRankScreen);
    return;
  }
  // Reached only by outcomes without a screen of their own. With 10 spins a round, a big win on
  // spin 10 skips the play-again screen, which can next come at spin 20. spinsPerRound must not be
  // 0.
  Go(spins_ % script_.spinsPerRound == 0 ? kPlayAgainScreen : kPlayScreen);
}

void ScriptedGame::Go(ScreenMode mode, std::uint32_t lastsMs) {
  table_.screenMode = mode;
  if (mode != kPickScreen) {
    table_.picks = 0;
    table_.pickPlaces.clear();
  }
  // A length of 0 means the screen stays until a click. Spinning, big win and loading take no
  // clicks, so their script times must be above 0.
  timedScene_ = lastsMs > 0;
  sceneEnds_ = clock_.TickCount() + lastsMs;
  // The glow animation: each showing in its next look.
  table_.frame = shown_[mode]++ % 3;
  Draw();
}

void ScriptedGame::Draw() {
  if (table_.screenMode != kSpinningScreen) {
    Bitmap pixels = practice::RenderScreen(table_);
    if (table_.screenMode == kPlayScreen) {
      lastPlayScreen_ = pixels;
      // Added on each drawing of the play screen, so taking the bucket or raising the notice adds
      // an entry too.
      startPoints_.push_back({table_.coins, table_.redMark});
    }
    desktop_.SetPixels(window_, std::move(pixels));
    return;
  }
  // The balance shows as it was when SPIN was pressed until the reels stop.
  auto look = spinningLooks_.find(table_.frame);
  // Rendered once for each of the three frame values and then reused, so the balance inside a
  // stored look may be from an older spin.
  if (look == spinningLooks_.end()) {
    look = spinningLooks_.emplace(table_.frame, practice::RenderScreen(table_)).first;
  }
  // Works on a copy, which keeps the stored look unpatched. The coins box is then taken from the
  // last play screen, because table_.coins already has the stake taken off.
  Bitmap pixels = look->second;
  if (!lastPlayScreen_.Empty()) {
    const Rect box = At(practice::OriginOf(table_), practice::kCoinsOffset);
    for (std::int32_t y = box.top; y <= box.bottom; ++y) {
      for (std::int32_t x = box.left; x <= box.right; ++x) {
        pixels.SetColour(x, y, lastPlayScreen_.Colour(x, y));
      }
    }
  }
  desktop_.SetPixels(window_, std::move(pixels));
}

}  // namespace kestrel::testing
