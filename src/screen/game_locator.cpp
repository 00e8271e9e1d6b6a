// Finding the game inside its window, a part of the window per call.
#include <string_view>

#include "screen/game_screen.h"
#include "screen/read_reach.h"
#include "screen/search_phases.h"
#include "screen/window_discovery.h"

namespace kestrel {
namespace {

constexpr std::uint32_t kZoomResetDelayMs = 3000;
constexpr std::string_view kEdgeTitle = "Microsoft Edge";

struct ButtonOffset {
  ButtonSlot button;
  Rect offset;  // from the game origin
};
constexpr ButtonOffset kButtonOffsets[] = {
    {ButtonSlot::kCollect, {-9, 71, 106, 110}},
    {ButtonSlot::kWelcomePlay, {90, 117, 310, 209}},
    {ButtonSlot::kBucket, {-10, 396, 29, 436}},
    {ButtonSlot::kClaim, {105, 247, 308, 298}},
    {ButtonSlot::kOutOfCoins, {300, 265, 387, 320}},
    {ButtonSlot::kLowerBet, {265, 432, 280, 441}},
    {ButtonSlot::kRaiseBet, {267, 411, 277, 425}},
    {ButtonSlot::kContinue, {217, 298, 473, 369}},
    {ButtonSlot::kSpin, {306, 404, 378, 445}},
    {ButtonSlot::kRankOk, {-24, -21, 96, 24}},
    {ButtonSlot::kPlayAgain, {-53, -60, 227, 66}},
};
// Left equals right and top equals bottom, so the rectangle has no extent. It is used as it
// stands, without the game origin added.
constexpr Rect kUnusedButton{0, 10, 0, 10};
constexpr Point kMovePointOffset{99, -284};

}  // namespace

// Starts from the first entry rather than from an empty rectangle, so that the point (0, 0) does
// not enter the result unless an offset covers it.
Rect ButtonTableReach() {
  Rect reach = kButtonOffsets[0].offset;
  for (const ButtonOffset& b : kButtonOffsets) reach = Union(reach, b.offset);
  return reach;
}

Rect ButtonOffsetOf(ButtonSlot slot) {
  for (const ButtonOffset& b : kButtonOffsets) {
    if (b.button == slot) return b.offset;
  }
  return kUnusedButton;
}

// The result has to cover whatever a stable pass and the reads following it look at, because
// LocateGameArea captures nothing else of the window then. A read that looks further afield needs
// its reach added here.
Rect StableReadArea(Point anchor) {
  // A stable pass searches the square; the screen it finds puts the origin
  // inside it, or for the play-again screen possibly by a further button,
  // and the reads look around that origin.
  const Rect square = SearchRectangle(kStableSearchPhase, 0, 0, anchor);
  const RecognitionReach recognition = ReachOfRecognition(square);
  return Union(recognition.looked, Union(Spread(square, ReaderReach(false)),
                                         Spread(recognition.playAgainAnchor, ReaderReach(true))));
}

// Called on each pass that has a window, since the reset may have to wait: it goes out only once
// the game window is in front and has been the chosen one for kZoomResetDelayMs. The foreground
// test matters because SendKey names no target window.
void GameScreen::ResetZoomIfOwed() {
  if (!state_.zoomResetPending || desktop_.Foreground() != gameWindow_ ||
      clock_.TickCount() - windowChangeTick_ < kZoomResetDelayMs) {
    return;
  }
  // Cleared before the browser test, so a window that is no browser is judged once and not again
  // until another window is chosen.
  state_.zoomResetPending = false;
  const std::string& className = gameWindowInfo_.className;
  bool hasEdgeChild = false;
  // This class is the frame Windows puts around store apps, so the class alone does not tell
  // whether a browser is inside; the titles of the child windows decide.
  if (className.find("ApplicationFrameWindow") != std::string::npos) {
    const std::string_view include[] = {kEdgeTitle};
    hasEdgeChild = FindTitle(desktop_.DescendantTitles(gameWindow_), include, {}, false) >= 0;
  }
  if (!IsBrowserClass(className, hasEdgeChild)) return;
  // Ctrl+0 puts a browser's zoom back to 100 %, where the game's pictures
  // match the reference images pixel for pixel.
  desktop_.SendKey(Key::kControl, true);
  desktop_.SendKey(Key::kDigit0, true);
  desktop_.SendKey(Key::kDigit0, false);
  desktop_.SendKey(Key::kControl, false);
  if (events_) events_->ZoomReset(gameWindow_);
}

// FindGameWindow compares against origin_ and previousWindow_ from the last call, so both are
// updated only after it has run. A failed pass sets origin_ back to (0, 0), which makes the next
// FindGameWindow treat the game as not located.
bool GameScreen::LocateGameArea() {
  state_.screenMode = kNoScreen;
  if (IsPrimaryButtonDown()) return stable_;

  const bool haveWindow = FindGameWindow();
  ReportGameWindow();
  if (!haveWindow) {
    // previousWindow_ and previousRect_ keep their values here, so the same window coming back
    // does not owe another zoom reset.
    stable_ = false;
    origin_ = {0, 0};
    ReportLocation(false);
    return false;
  }

  const WindowRect rect = gameWindowInfo_.outer;
  // Only a change of size ends the stable state; a window that was merely moved keeps it, because
  // the origin is relative to the window.
  if (rect.Width() != previousRect_.Width() || rect.Height() != previousRect_.Height()) {
    stable_ = false;
  }
  previousRect_ = rect;
  if (gameWindow_ != previousWindow_) {
    stable_ = false;
    state_.zoomResetPending = true;
    windowChangeTick_ = clock_.TickCount();
  }
  ResetZoomIfOwed();
  previousWindow_ = gameWindow_;

  // Without a known location, successive calls step through the search phases and wrap to the
  // first after the last, so that one call searches only a part of the window.
  searchPhase_ = searchPhase_ + 1 > kLastSearchPhase ? kFirstSearchPhase : searchPhase_ + 1;
  if (stable_) searchPhase_ = kStableSearchPhase;
  const Rect search = SearchRectangle(searchPhase_, rect.Width(), rect.Height(), anchor_);

  // Once the game is found, only what this pass and the reads after it
  // look at is captured: about half of a large window.
  if (stable_ && !wholeWindowCapture_) {
    pixels_.TakeWindowSnapshot(gameWindowInfo_, StableReadArea(anchor_));
  } else {
    pixels_.TakeWindowSnapshot(gameWindowInfo_);
  }
  const ScreenMode mode = RecogniseScreen(pixels_, search, anchor_);
  if (mode == kNoScreen) {
    origin_ = {0, 0};
    stable_ = false;
    ReportLocation(false);
    return false;
  }
  // The order matters from here on: LayOutButtons reads origin_, and ReportLocation reads both
  // origin_ and state_.screenMode.
  origin_ = anchor_;
  LayOutButtons();
  state_.screenMode = mode;
  stable_ = true;
  ReportLocation(true);
  return true;
}

void GameScreen::ReportGameWindow() {
  if (gameWindow_ == reportedWindow_) return;
  // Noted even when nobody listens, so an observer registered later first hears of the next
  // change, not of the window already chosen.
  reportedWindow_ = gameWindow_;
  if (!events_) return;
  if (gameWindow_ == kNoWindow) {
    events_->GameWindowLost();
  } else {
    events_->GameWindowChosen(gameWindowInfo_);
  }
}

void GameScreen::ReportLocation(bool located) {
  const ScreenMode mode = located ? static_cast<ScreenMode>(state_.screenMode) : kNoScreen;
  // Repeats are dropped, but a new origin on the same screen counts as a change. Losing the game
  // sends no event and only resets reportedMode_, so finding it again at the same place is
  // reported again.
  if (mode == reportedMode_ && (!located || origin_ == reportedOrigin_)) return;
  reportedMode_ = mode;
  reportedOrigin_ = origin_;
  if (located && events_) events_->GameLocated(mode, origin_);
}

void GameScreen::LayOutButtons() {
  // Slots without an entry in the table keep this value. For the others, an origin of (200, 150)
  // puts kSpin at 506, 554, 578, 595.
  buttons_.fill(kUnusedButton);
  for (const ButtonOffset& b : kButtonOffsets) {
    buttons_[SlotIndex(b.button)] = {origin_.x + b.offset.left, origin_.y + b.offset.top,
                                     origin_.x + b.offset.right, origin_.y + b.offset.bottom};
  }
  state_.movePoint = {origin_.x + kMovePointOffset.x, origin_.y + kMovePointOffset.y};
}

}  // namespace kestrel
