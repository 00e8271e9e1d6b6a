#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::e2e {

// What the practice page says of itself in its title:
// "Plumkin Slots practice - spins S coins C bet B screen M clicks K misses X".
struct PageTruth {
  std::int64_t spins = 0;
  std::int64_t coins = 0;
  std::int64_t bet = 0;
  std::int32_t screen = 0;
  std::int64_t clicks = 0;
  std::int64_t misses = 0;  // clicks that hit no button the page offered
};
std::optional<PageTruth> ParsePageTitle(const std::string& title);

// The balance each time the page stood at a start point (SPIN or PLAY
// AGAIN offered), the spins made before it, and whether the FREE SPIN mark
// showed then.
struct StartPoint {
  std::int64_t spin = 0;
  std::int64_t balance = 0;
  bool redMark = false;
  friend bool operator==(const StartPoint&, const StartPoint&) = default;
};
// One page of the page's history as its title shows it,
// "Plumkin Slots practice history FROM-TO of N: S:C[r],...": the entries
// FROM to TO - 1 of N.
struct HistoryPage {
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::int64_t total = 0;
  std::vector<StartPoint> points;
};
// Nullopt unless the title is such a page with exactly TO - FROM entries.
std::optional<HistoryPage> ParseHistoryPage(const std::string& title);
inline constexpr const char* kHistoryTitleStart = "Plumkin Slots practice history";

}  // namespace kestrel::e2e

#include "app/counting_rule.h"

namespace kestrel::e2e {

// Kestrel's counters after it has read each of `points` once, its counting
// having begun (the game seen busy) before the first of them.
CounterTally CountStartPoints(const std::vector<StartPoint>& points);

}  // namespace kestrel::e2e
