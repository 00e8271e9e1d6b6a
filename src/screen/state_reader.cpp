// Reading the game: which buttons the current screen offers, the stake, the
// pick markers and choices, the rank badge and the numbers.
#include <array>
#include <cstdlib>

#include "recog/glyph_table.h"
#include "screen/game_screen.h"
#include "screen/outline.h"
#include "screen/template_search.h"

namespace kestrel {
namespace {

// Reference images and the tolerances their tests search with.
constexpr int kScreen10Button[] = {172, 175, 206};
constexpr int kScreen1Button[] = {995};
constexpr int kBucket[] = {224};
constexpr int kRefillFirstButton[] = {218, 219};
constexpr int kOutOfCoinsSign[] = {215, 216};
constexpr int kLowerBet[] = {213, 214};
constexpr int kRaiseBet[] = {211, 212};
constexpr int kRefillSecondButton[] = {207, 208};
constexpr int kSpinButton[] = {176, 177};
constexpr int kRankButton[] = {173, 174};
constexpr int kPickMarker = 222;
constexpr std::int32_t kButtonTolerance = 25;
constexpr std::int32_t kOutOfCoinsTolerance = 5;
constexpr std::int32_t kPickMarkerTolerance = 25;
// Every marker found is crossed out before the next search; this bounds the
// loop even if a marker could survive its crossing-out.
constexpr std::size_t kMaxPickMarkers = 100;

// Stakes by the bet choice: 0 keeps the current bet, 12 draws one of 1..4.
constexpr std::array<std::int32_t, 12> kBetTable = {0,    200,  300,  400,  500,  800,
                                                    1100, 1400, 1700, 2000, 2500, 3000};
constexpr std::int32_t kCurrentBet = 0;
constexpr std::int32_t kRandomBet = 12;
constexpr std::int32_t kMinimumStakeIndex = 1;
constexpr std::int32_t kRandomStakeChoices = 4;

constexpr std::uint32_t kRandomStakeIntervalMs = 10000;
constexpr std::uint32_t kConfirmIntervalMs = 5000;

// Rectangles from the game origin.
constexpr Rect kPickArea{-5, 22, 690, 365};
constexpr Rect kChooseOneDisplay{-2, 20, 687, 367};
constexpr Rect kChoicePlaces[] = {
    {117, 228, 149, 260}, {279, 182, 299, 202}, {453, 282, 471, 300}, {576, 191, 598, 213}};
constexpr Rect kPlayAgainButton{-82, -66, 216, 86};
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
constexpr Rect kScreen1ButtonAround{-20, -13, 101, 12};
constexpr Rect kRefillFirstAround{-12, -12, 101, 12};
constexpr Rect kRefillSecondAround{-27, -15, 141, 14};
constexpr Rect kRankButtonAround{-5, -9, 78, 11};
constexpr Rect kPlayAgainAround{30, -12, 152, 15};

Rect At(Point p, const Rect& offset) {
  return {p.x + offset.left, p.y + offset.top, p.x + offset.right, p.y + offset.bottom};
}

Point Centre(const Rect& r) { return {r.left + r.Width() / 2, r.top + r.Height() / 2}; }

}  // namespace

char GameScreen::TestButton(std::int32_t position, std::span<const int> images,
                            std::int32_t tolerance, Point* found) {
  ScopedTolerance scoped(pixels_, tolerance);
  Point centre;
  for (int number : images) {
    if (pixels_.FindTemplate(number, buttons_[static_cast<std::size_t>(position)], centre)) {
      if (found) *found = centre;
      return 'X';
    }
  }
  return '.';
}

StateString GameScreen::ReadState() {
  if (!LocateGameArea()) return StateTemplate();
  if (working_.empty()) working_ = StateTemplate();
  if (IsPrimaryButtonDown()) return working_;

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
  if (mode == kWelcomeScreen) {
    working_[1] = TestButton(1, kScreen1Button, kButtonTolerance, &found);
    if (working_[1] == 'X') buttons_[1] = buttons_[0] = At(found, kScreen1ButtonAround);
  }
  if (mode == kChooseOneScreen) {
    ReadChooseOneScreen();
  } else {
    state_.chosenIndex = -1;
    state_.choiceList.clear();
  }
  if (mode == kRefillScreen) ReadRefillScreen();
  if (mode == kPickScreen) {
    FindPickMarkers(At(origin_, kPickArea));
    CaptureDisplay(At(origin_, kPickArea));
  }
  if (mode == kPlayAgainScreen) {
    buttons_[15] = At(origin_, kPlayAgainButton);
    if (const std::optional<Point> edge = PlayAgainTest(pixels_, buttons_[15], found)) {
      working_[15] = 'X';
      buttons_[15] = At(*edge, kPlayAgainAround);
    }
  }
  if (mode == kRankScreen) {
    ReadRankScreen();
    working_[14] = TestButton(14, kRankButton, kButtonTolerance, &found);
    if (working_[14] == 'X') buttons_[14] = At(found, kRankButtonAround);
  }
  if (mode == kTreasureScreen) working_[0] = TestButton(0, kScreen10Button, kButtonTolerance);

  // Keep the first picture of every button seen, for the display.
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    if (working_[i] == 'X' && state_.buttonImageCache[i].Empty()) {
      state_.buttonImageCache[i] = pixels_.CaptureRegion(buttons_[i]);
    }
  }
  return working_;
}

void GameScreen::ReadPlayScreen() {
  const Rect pickArea = At(origin_, kPickArea);
  FindPickMarkers(pickArea);
  if (state_.pickList.size() >= 3) {
    CaptureDisplay(pickArea);  // a pick: the engine chooses among the markers
    return;
  }
  state_.pickList.clear();
  if (!state_.autoPlay) outOfCoins_ = false;

  const std::uint32_t now = clock_.TickCount();
  if (options_.refillBucket && now - lastRefillRead_ >= kBucketIntervalMs) {
    working_[2] = TestButton(2, kBucket, kButtonTolerance);
  }
  working_[12] = TestButton(12, kSpinButton, kButtonTolerance);
  if (options_.betChoice == kRandomBet || options_.lowerStakes) {
    working_[4] = TestButton(4, kOutOfCoinsSign, kOutOfCoinsTolerance);
  }
  if (firstStakeRun_) {
    lastRandomPick_ = now - kRandomStakeIntervalMs;
    firstStakeRun_ = false;
  }
  if (working_[4] == 'X') {
    lastRandomPick_ = now - kRandomStakeIntervalMs;
    outOfCoins_ = true;
  }
  ApplyStakeRule(ReadBet());
}

void GameScreen::ApplyStakeRule(std::int32_t bet) {
  const std::int32_t choice = options_.betChoice;
  const std::uint32_t now = clock_.TickCount();
  auto steerTowards = [&](std::int32_t stake) {
    if (bet < stake) {
      working_[6] = TestButton(6, kRaiseBet, kButtonTolerance);
    } else if (bet > stake) {
      working_[5] = TestButton(5, kLowerBet, kButtonTolerance);
    }
  };

  const bool fixedStake = choice > kCurrentBet && choice < static_cast<std::int32_t>(kBetTable.size());
  if (fixedStake && !outOfCoins_) steerTowards(kBetTable[static_cast<std::size_t>(choice)]);
  if (choice == kRandomBet && now - lastRandomPick_ >= kRandomStakeIntervalMs) {
    targetBetIndex_ = RandomBelow(kRandomStakeChoices) + 1;
    lastRandomPick_ = now;
  }
  if (outOfCoins_) targetBetIndex_ = kMinimumStakeIndex;
  if (choice == kRandomBet || outOfCoins_) {
    steerTowards(kBetTable[static_cast<std::size_t>(targetBetIndex_)]);
  }
}

void GameScreen::ReadChooseOneScreen() {
  if (state_.choiceList.empty()) {
    for (const Rect& place : kChoicePlaces) state_.choiceList.push_back(Centre(At(origin_, place)));
  }
  const auto n = static_cast<std::int32_t>(state_.choiceList.size());
  if (n > 0) {
    const std::int32_t r = RandomBelow(n);  // drawn whatever the setting
    const std::int32_t creature = options_.creatureChoice;
    state_.chosenIndex = creature >= 1 && creature <= n ? creature - 1 : r;
  }
  CaptureDisplay(At(origin_, kChooseOneDisplay));
}

void GameScreen::ReadRefillScreen() {
  if (!options_.refillBucket) return;
  const std::uint32_t now = clock_.TickCount();
  lastRefillRead_ = now;
  Point found;
  working_[3] = TestButton(3, kRefillFirstButton, kButtonTolerance, &found);
  if (working_[3] == 'X') buttons_[3] = At(found, kRefillFirstAround);
  if (firstRefillRead_) {
    lastConfirmTest_ = now - kConfirmIntervalMs;
    firstRefillRead_ = false;
  }
  // While playing, the second button is offered at most every 5 seconds.
  if (now - lastConfirmTest_ < kConfirmIntervalMs && state_.autoPlay) return;
  working_[7] = TestButton(7, kRefillSecondButton, kButtonTolerance, &found);
  if (working_[7] == 'X') buttons_[7] = At(found, kRefillSecondAround);
  lastConfirmTest_ = now;
}

void GameScreen::ReadRankScreen() {
  const bool rightPlace =
      pixels_.CountColour(kRankProbeColour, At(origin_, kRankProbe), kRankProbeTolerance) >=
      kRankProbePixels;
  state_.rankImage = pixels_.CaptureRegion(At(origin_, rightPlace ? kRankBadgeRight : kRankBadgeLeft));
  if (rankChanged_) rankChanged_();
}

void GameScreen::FindPickMarkers(const Rect& area) {
  state_.pickList.clear();
  const Bitmap& marker = pixels_.References().Get(kPickMarker);
  // Most reads show no marker at all: look in the snapshot itself first and
  // make the working copy only when there is something to cross out.
  const PixelView inPlace = SubView(ViewOf(pixels_.Snapshot()), area);
  if (!inPlace.Empty() && !SearchTemplate(inPlace, ViewOf(marker), kPickMarkerTolerance)) return;

  Bitmap working = pixels_.CaptureRegion(area);
  while (state_.pickList.size() < kMaxPickMarkers) {
    const std::optional<Point> m = SearchTemplate(ViewOf(working), ViewOf(marker), kPickMarkerTolerance);
    if (!m) break;
    state_.pickList.push_back({area.left + m->x, area.top + m->y});
    // Crossing the match out in green spoils it for the next search.
    DrawOutline(working, {m->x - 1, m->y - 1, m->x + 1, m->y + 1}, kSearchPenColour);
  }
}

void GameScreen::CaptureDisplay(const Rect& region) {
  state_.displayRegion = region;
  state_.displayImage = pixels_.CaptureRegion(region);
}

std::int32_t GameScreen::ReadNumberAt(std::int32_t setId, const Rect& offset,
                                      std::int32_t tolerance) {
  const Rect r = At(origin_, offset);
  recogniser_.SetSource(gameWindow_, origin_.x, origin_.y, setId);
  return TextRecog::ReadNumber(recogniser_.ReadText(r.left, r.top, r.right, r.bottom, kNumberColour,
                                                    kNumberBackground, false, tolerance, 1, true));
}

std::int32_t GameScreen::ReadBet() { return ReadNumberAt(kBetGlyphs, kBetNumber, kBetTolerance); }

std::int32_t GameScreen::ReadCoins() {
  return ReadNumberAt(kCoinGlyphs, kCoinNumber, kCoinTolerance);
}

bool GameScreen::IsRedMarkShown() {
  return pixels_.CountColour(kRedMarkColour, At(origin_, kRedMark), kRedMarkTolerance) > 1;
}

std::int32_t GameScreen::RandomBelow(std::int32_t n) {
  constexpr std::int32_t kMaxRandomRange = 30000;
  if (n <= 0 || n > kMaxRandomRange) {
    if (reportError_) reportError_("invalid random input", "bad random");
    if (n <= 0) return 0;  // nothing sensible to draw from
  }
  std::srand(static_cast<unsigned>(clock_.CalendarSeconds()));
  const std::int32_t r = std::rand() % n;
  const bool mirrored = randomToggle_;
  randomToggle_ = !randomToggle_;
  return mirrored ? n - r - 1 : r;
}

}  // namespace kestrel
