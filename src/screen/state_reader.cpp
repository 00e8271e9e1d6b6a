// Reading the game: which buttons the current screen offers, the stake, the
// pick markers and choices, the rank badge and the numbers.
#include <array>
#include <cstdlib>

#include "recog/glyph_table.h"
#include "screen/game_screen.h"
#include "screen/read_reach.h"
#include "screen/reading_rules.h"
#include "screen/reference_table.h"

namespace kestrel {
namespace {

// Rectangles from the game origin.
constexpr Rect kPickArea{-5, 22, 690, 365};
constexpr Rect kChooseOneDisplay{-2, 20, 687, 367};
// Only the centres of these boxes are used; the first gives (133, 244) from the origin.
constexpr Rect kChoicePlaces[] = {
    {117, 228, 149, 260}, {279, 182, 299, 202}, {453, 282, 471, 300}, {576, 191, 598, 213}};
constexpr Rect kPlayAgainSearch{-82, -66, 216, 86};
constexpr Rect kRankProbe{-184, -266, -119, -252};
constexpr Rect kRankBadgeRight{-184, -267, -123, -252};
constexpr Rect kRankBadgeLeft{-308, -267, -247, -252};
constexpr std::uint32_t kRankProbeColour = 0x212121;
constexpr std::int32_t kRankProbeTolerance = 25;
constexpr std::int32_t kRankProbePixels = 25;
constexpr Rect kBetNumber{201, 416, 250, 441};
constexpr Rect kCoinNumber{79, 415, 156, 441};
constexpr Rect kRedMark{427, 411, 489, 438};
constexpr std::uint32_t kRedMarkColour = 0x0101FF;
constexpr std::int32_t kRedMarkTolerance = 25;
constexpr std::uint32_t kNumberColour = 0xFEFEFE;
constexpr std::uint32_t kNumberBackground = 0x000000;
constexpr std::int32_t kBetTolerance = 25;
constexpr std::int32_t kCoinTolerance = 10;

// Where a button moves to around the image its test found.
constexpr Rect kWelcomePlayAround{-20, -13, 101, 12};
constexpr Rect kClaimAround{-12, -12, 101, 12};
constexpr Rect kContinueAround{-27, -15, 141, 14};
constexpr Rect kRankButtonAround{-5, -9, 78, 11};
constexpr Rect kPlayAgainAround{30, -12, 152, 15};

Rect At(Point p, const Rect& offset) {
  return {p.x + offset.left, p.y + offset.top, p.x + offset.right, p.y + offset.bottom};
}

Point Centre(const Rect& r) {
  return {r.left + r.Width() / 2, r.top + r.Height() / 2};
}

}  // namespace

// Bounds, from the game origin, what the reader looks at and where it may move a button. A
// rectangle added to the reading has to be added here too, or the reach no longer covers it.
Rect ReaderReach(bool playAgainScreen) {
  // The numbers and the red mark are read on any screen.
  const Rect numbers = Union(kBetNumber, Union(kCoinNumber, kRedMark));
  if (playAgainScreen) {
    // The edge can turn up anywhere in the search rectangle, so the button's place is spread over
    // all those positions.
    return Union(numbers, Union(ReachOfPlayAgainTest(kPlayAgainSearch),
                                Spread(kPlayAgainSearch, kPlayAgainAround)));
  }
  // The buttons as laid out, and where a found image moves them to.
  const Rect moved[] = {Spread(ButtonOffsetOf(ButtonSlot::kWelcomePlay), kWelcomePlayAround),
                        Spread(ButtonOffsetOf(ButtonSlot::kClaim), kClaimAround),
                        Spread(ButtonOffsetOf(ButtonSlot::kContinue), kContinueAround),
                        Spread(ButtonOffsetOf(ButtonSlot::kRankOk), kRankButtonAround)};
  Rect reach = Union(numbers, ButtonTableReach());
  for (const Rect& r : moved) reach = Union(reach, r);
  for (const Rect& r : {kPickArea, kChooseOneDisplay, kRankProbe, kRankBadgeRight, kRankBadgeLeft})
    reach = Union(reach, r);
  return reach;
}

// Tries the slot's images in table order inside the slot's current rectangle and records the
// outcome in working_: 'X' when one is found, '.' when none is. The slot must have a group in the
// reference table. `found` may be null, and it keeps its old value when nothing matches.
bool GameScreen::TestButton(ButtonSlot slot, Point* found) {
  const ReferenceGroup* group = GroupForButton(slot);
  const std::size_t i = SlotIndex(slot);
  Point centre;
  for (const ReferenceImage& image : group->images) {
    if (pixels_.FindTemplate(image.number, buttons_[i], group->tolerance, centre)) {
      if (found) *found = centre;
      working_[i] = 'X';
      return true;
    }
  }
  working_[i] = '.';
  return false;
}

Rect& GameScreen::TableEntry(ButtonSlot slot) {
  return buttons_[SlotIndex(slot)];
}

// Builds the state with one character per button slot, testing only the buttons that belong to the
// current screen. The rectangles are taken from origin_, so nothing is read until the game has
// been located. Results tied to one screen, such as the choices, are cleared when another screen
// is showing.
StateString GameScreen::ReadState() {
  if (!LocateGameArea()) return StateTemplate();
  // Before the first full read working_ is empty, and the return below would hand out an empty
  // state.
  if (working_.empty()) working_ = StateTemplate();
  // While the primary button is held down the previous result stands and no button is tested.
  if (IsPrimaryButtonDown()) return working_;

  // Each test writes only its own slot, so starting from the template removes the marks left by
  // the previous read.
  working_ = StateTemplate();
  state_.displayImage = Bitmap{};
  const std::int32_t mode = state_.screenMode;
  Point found;

  if (mode == kPlayScreen) {
    ReadPlayScreen();
  } else {
    state_.boardList.clear();
    outOfCoins_ = false;
  }
  if (mode == kWelcomeScreen && TestButton(ButtonSlot::kWelcomePlay, &found)) {
    // Both slots get the same rectangle, but only the welcome slot has been marked 'X'.
    TableEntry(ButtonSlot::kWelcomePlay) = TableEntry(ButtonSlot::kCollect) =
        At(found, kWelcomePlayAround);
  }
  if (mode == kChooseOneScreen) {
    ReadChooseOneScreen();
  } else {
    // Emptying the list makes ReadChooseOneScreen work out the centres again the next time its
    // screen appears.
    state_.chosenIndex = -1;
    state_.choiceList.clear();
  }
  if (mode == kRefillScreen) ReadRefillScreen();
  if (mode == kPickScreen) {
    FindPickMarkers(At(origin_, kPickArea));
    CaptureDisplay(At(origin_, kPickArea));
  }
  if (mode == kPlayAgainScreen) {
    Rect& button = TableEntry(ButtonSlot::kPlayAgain);
    // The entry serves as the search area first and shrinks to the button after a hit. It is set
    // on each read because the previous one may have left the small rectangle; after a failed test
    // it stays at the search area.
    button = At(origin_, kPlayAgainSearch);
    if (const std::optional<Point> edge = PlayAgainTest(pixels_, button, found)) {
      working_[SlotIndex(ButtonSlot::kPlayAgain)] = 'X';
      button = At(*edge, kPlayAgainAround);
    }
  }
  if (mode == kRankScreen) {
    ReadRankScreen();
    if (TestButton(ButtonSlot::kRankOk, &found))
      TableEntry(ButtonSlot::kRankOk) = At(found, kRankButtonAround);
  }
  if (mode == kTreasureScreen) TestButton(ButtonSlot::kCollect);

  // Keep the first picture of every button seen, for the display.
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    // An empty picture means the slot has not been captured yet. This loop has to follow the tests
    // above, since they move the rectangles it captures.
    if (working_[i] == 'X' && state_.buttonImageCache[i].Empty()) {
      state_.buttonImageCache[i] = pixels_.CaptureRegion(buttons_[i]);
    }
  }
  return working_;
}

// Reads the play screen in one of two ways: as a pick when enough markers lie over the reels,
// otherwise as the machine with its buttons and stake.
void GameScreen::ReadPlayScreen() {
  const Rect pickArea = At(origin_, kPickArea);
  FindPickMarkers(pickArea);
  // Three markers or more make a pick, and the return leaves the buttons and the stake untouched.
  // One or two are dropped below and the normal read goes on.
  if (state_.pickList.size() >= 3) {
    CaptureDisplay(pickArea);  // a pick: the engine chooses among the markers
    return;
  }
  state_.pickList.clear();

  const std::uint32_t now = clock_.TickCount();
  // The bucket test takes into account when ReadRefillScreen last ran, through lastRefillRead_.
  if (BucketDue(options_.refillBucket, now, lastRefillRead_)) TestButton(ButtonSlot::kBucket);
  TestButton(ButtonSlot::kSpin);
  // When the options do not ask for the sign it is not searched for, and signSeen is false.
  const bool signSeen = WatchesOutOfCoins(options_.betChoice, options_.lowerStakes) &&
                        TestButton(ButtonSlot::kOutOfCoins);
  // Setting the last pick back by a whole interval makes it look old enough for ApplyStakeRule to
  // draw a random stake without waiting.
  if (firstStakeRun_ || signSeen) lastRandomPick_ = now - kRandomStakeIntervalMs;
  firstStakeRun_ = false;
  // Has to be settled before ApplyStakeRule, which passes outOfCoins_ on to the stake decision.
  outOfCoins_ = OutOfCoinsAfterRead(outOfCoins_, state_.autoPlay, signSeen);
  ApplyStakeRule(ReadBet());
}

// Decides which stake is wanted and tests the button that BetButtonFor names for getting there
// from `bet`. At most one bet button is tested in a read; the other keeps its template character.
void GameScreen::ApplyStakeRule(std::int32_t bet) {
  const std::uint32_t now = clock_.TickCount();
  if (RandomStakeDue(options_.betChoice, now, lastRandomPick_)) {
    // The draw starts at 0, so adding kMinimumStakeIndex makes that index the lowest target.
    targetBetIndex_ = RandomBelow(kRandomStakeChoices) + kMinimumStakeIndex;
    lastRandomPick_ = now;
  }
  const StakeDecision decision = DecideStake(options_.betChoice, outOfCoins_, targetBetIndex_);
  // Stored before the return below, so the next read starts from the decided target even when no
  // stake is wanted now.
  targetBetIndex_ = decision.targetIndex;
  if (!decision.stake) return;
  if (const std::optional<ButtonSlot> button = BetButtonFor(bet, *decision.stake))
    TestButton(*button);
}

void GameScreen::ReadChooseOneScreen() {
  // The centres are computed once for each showing of the screen, as ReadState empties the list in
  // between.
  if (state_.choiceList.empty()) {
    for (const Rect& place : kChoicePlaces) state_.choiceList.push_back(Centre(At(origin_, place)));
  }
  const auto n = static_cast<std::int32_t>(state_.choiceList.size());
  if (n > 0) {
    // Every read draws again, so a random choice can change while the screen stays up.
    const std::int32_t r = RandomBelow(n);  // drawn whatever the setting
    state_.chosenIndex = ChooseCreature(options_.creatureChoice, n, r);
  }
  CaptureDisplay(At(origin_, kChooseOneDisplay));
}

void GameScreen::ReadRefillScreen() {
  if (!options_.refillBucket) return;
  const std::uint32_t now = clock_.TickCount();
  // Stamped on every read that the options allow, whether or not a button is found.
  lastRefillRead_ = now;
  Point found;
  if (TestButton(ButtonSlot::kClaim, &found))
    TableEntry(ButtonSlot::kClaim) = At(found, kClaimAround);
  // The first read sets the last test back by a full interval, so the continue button need not
  // wait for one to pass.
  if (firstRefillRead_) {
    lastConfirmTest_ = now - kConfirmIntervalMs;
    firstRefillRead_ = false;
  }
  if (!ContinueTestDue(state_.autoPlay, now, lastConfirmTest_)) return;
  if (TestButton(ButtonSlot::kContinue, &found))
    TableEntry(ButtonSlot::kContinue) = At(found, kContinueAround);
  // Stamped after a miss as well, so a failed test also counts as the latest one.
  lastConfirmTest_ = now;
}

void GameScreen::ReadRankScreen() {
  // The badge appears in one of two places 124 pixels apart. At least 25 pixels of the probe
  // colour select the right one; with 24 the left one is captured.
  const bool rightPlace = pixels_.CountColour(kRankProbeColour, At(origin_, kRankProbe),
                                              kRankProbeTolerance) >= kRankProbePixels;
  state_.rankImage =
      pixels_.CaptureRegion(At(origin_, rightPlace ? kRankBadgeRight : kRankBadgeLeft));
  // Called after the picture is stored, so the listener finds the new badge in state_.
  if (rankChanged_) rankChanged_();
}

void GameScreen::FindPickMarkers(const Rect& area) {
  const ReferenceGroup& markers = PickMarkers();
  state_.pickList = pixels_.FindMarkers(
      area, pixels_.References().Get(markers.images.front().number), markers.tolerance);
}

void GameScreen::CaptureDisplay(const Rect& region) {
  // Region and picture are set together so that both describe the same part of the window.
  state_.displayRegion = region;
  state_.displayImage = pixels_.CaptureRegion(region);
}

std::int32_t GameScreen::ReadNumberAt(std::int32_t setId, const Rect& offset,
                                      std::int32_t tolerance) {
  // Stake and coins use different glyph sets on the one recogniser, so the set is chosen before
  // each reading.
  recogniser_.SetGlyphSet(setId);
  return TextRecog::ReadNumber(recogniser_.ReadText({.rect = At(origin_, offset),
                                                     .textColour = kNumberColour,
                                                     .backgroundColour = kNumberBackground,
                                                     .tolerance = tolerance}));
}

std::int32_t GameScreen::ReadBet() {
  return ReadNumberAt(kBetGlyphs, kBetNumber, kBetTolerance);
}

std::int32_t GameScreen::ReadCoins() {
  return ReadNumberAt(kCoinGlyphs, kCoinNumber, kCoinTolerance);
}

bool GameScreen::IsRedMarkShown() {
  // A single matching pixel does not count; two are enough.
  return pixels_.CountColour(kRedMarkColour, At(origin_, kRedMark), kRedMarkTolerance) > 1;
}

// Gives a number from 0 to n - 1. The generator is seeded from the clock's seconds on every call,
// so draws within one second start from the same value; the toggle mirrors every other one. With n
// = 4 and a remainder of 1, two such calls give 1 and 4 - 1 - 1 = 2.
std::int32_t GameScreen::RandomBelow(std::int32_t n) {
  constexpr std::int32_t kMaxRandomRange = 30000;
  if (n <= 0 || n > kMaxRandomRange) {
    if (reportError_) reportError_("invalid random input", "bad random");
    // A range above the limit is reported but still drawn from. Zero or less returns here, before
    // the remainder would divide by zero, and leaves the toggle as it was.
    if (n <= 0) return 0;  // nothing sensible to draw from
  }
  std::srand(static_cast<unsigned>(clock_.CalendarSeconds()));
  const std::int32_t r = std::rand() % n;
  const bool mirrored = randomToggle_;
  randomToggle_ = !randomToggle_;
  return mirrored ? n - r - 1 : r;
}

}  // namespace kestrel
