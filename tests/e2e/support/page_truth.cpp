/*
 * Turns the practice page's window titles into numbers and replays its start points through
 * Kestrel's counting rule. ParsePageTitle reads the current state and ParseHistoryPage one slice
 * of the history; the two formats exclude each other, so a title that parses as one gives nullopt
 * from the other. CountStartPoints turns collected points into the tally that the rule yields for
 * them.
 */
#include "tests/e2e/support/page_truth.h"

#include <cstdio>
#include <sstream>

namespace kestrel::e2e {

std::optional<PageTruth> ParsePageTitle(const std::string& title) {
  PageTruth t;
  long long spins = 0, coins = 0, bet = 0, clicks = 0, misses = 0;
  int screen = 0;
  int used = 0;
  // %n is not counted among the six conversions, and text after the misses number, such as a
  // browser's name, is ignored.
  if (std::sscanf(title.c_str(),
                  "Plumkin Slots practice - spins %lld coins %lld bet %lld screen %d clicks %lld "
                  "misses %lld%n",
                  &spins, &coins, &bet, &screen, &clicks, &misses, &used) != 6) {
    return std::nullopt;
  }
  t.spins = spins;
  t.coins = coins;
  t.bet = bet;
  t.screen = screen;
  t.clicks = clicks;
  t.misses = misses;
  return t;
}

std::optional<HistoryPage> ParseHistoryPage(const std::string& title) {
  const std::string start = std::string(kHistoryTitleStart) + " ";
  if (!title.starts_with(start)) return std::nullopt;
  HistoryPage page;
  long long from = 0, to = 0, total = 0;
  int used = 0;
  // sscanf reports three conversions even when the colon after N is missing; used then stays 0,
  // which is how that case is caught.
  if (std::sscanf(title.c_str() + start.size(), "%lld-%lld of %lld:%n", &from, &to, &total,
                  &used) != 3 ||
      used == 0 || from < 0 || from > to || to > total) {
    return std::nullopt;
  }
  // One space, then the entries (none on an empty page).
  const std::size_t listStart = start.size() + static_cast<std::size_t>(used);
  if (listStart >= title.size() || title[listStart] != ' ') return std::nullopt;
  page.from = from;
  page.to = to;
  page.total = total;
  // The entries hold no space; the browser's name may follow after one.
  std::string list = title.substr(listStart + 1);
  list = list.substr(0, list.find(' '));
  std::istringstream entries(list);
  for (std::string entry; std::getline(entries, entry, ',');) {
    long long spin = 0, balance = 0;
    char mark = 0;
    // "12:990r" reads three items and sets the mark; "12:990" reads two, which means no mark.
    const int read = std::sscanf(entry.c_str(), "%lld:%lld%c", &spin, &balance, &mark);
    if (read < 2 || (read == 3 && mark != 'r')) return std::nullopt;
    page.points.push_back({spin, balance, read == 3});
  }
  if (static_cast<std::int64_t>(page.points.size()) != to - from) return std::nullopt;
  return page;
}

CounterTally CountStartPoints(const std::vector<StartPoint>& points) {
  // Every point is fed in with this same state, in which only the spin slot is marked.
  StateString atSpin(kStateLength, '.');
  atSpin[static_cast<std::size_t>(SlotIndex(ButtonSlot::kSpin))] = 'X';
  CounterTally tally;
  tally.counting = true;
  for (const StartPoint& p : points) {
    CountRead(
        tally, atSpin, [] { return true; }, [&p] { return static_cast<std::int32_t>(p.balance); },
        [&p] { return p.redMark; });
  }
  return tally;
}

}  // namespace kestrel::e2e
