// The practice page's own words, as the end-to-end tests read them from its
// title: the truth line and the pages of its balance history.
#include "tests/e2e/support/page_truth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::e2e {
namespace {

TEST(PageTruth, ReadsTheTitleLine) {
  const std::optional<PageTruth> t = ParsePageTitle(
      "Plumkin Slots practice - spins 12 coins 25400 bet 500 screen 8 clicks 31 misses 0 - "
      "Chromium");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->spins, 12);
  EXPECT_EQ(t->coins, 25400);
  EXPECT_EQ(t->bet, 500);
  EXPECT_EQ(t->screen, 8);
  EXPECT_EQ(t->clicks, 31);
  EXPECT_EQ(t->misses, 0);
  EXPECT_FALSE(ParsePageTitle("Plumkin Slots practice - spins 12 coins").has_value());
}

TEST(PageTruth, ReadsAHistoryPage) {
  const std::optional<HistoryPage> page = ParseHistoryPage(
      "Plumkin Slots practice history 100-103 of 250: 0:25000,1:24800r,2:26000 - Mozilla Firefox");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->from, 100);
  EXPECT_EQ(page->to, 103);
  EXPECT_EQ(page->total, 250);
  const std::vector<StartPoint> expected = {{0, 25000, false}, {1, 24800, true}, {2, 26000, false}};
  EXPECT_EQ(page->points, expected);

  const std::optional<HistoryPage> empty =
      ParseHistoryPage("Plumkin Slots practice history 0-0 of 0:  - Chromium");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->points.empty());
}

TEST(PageTruth, RefusesHistoryPagesThatAreNotWhole) {
  for (const char* title : {
           // a title cut short: fewer entries than the page says, an entry cut
           "Plumkin Slots practice history 0-3 of 3: 0:25000,1:24800",
           "Plumkin Slots practice history 0-3 of 3: 0:25000,1:24800,2:",
           "Plumkin Slots practice history 0-3 of 3:",
           // entries beyond the page's count
           "Plumkin Slots practice history 0-1 of 3: 0:25000,1:24800",
           // ranges that cannot be
           "Plumkin Slots practice history 5-3 of 9: 0:1",
           "Plumkin Slots practice history 0-4 of 3: 0:1,1:2,2:3,3:4",
           "Plumkin Slots practice history -1-0 of 3: ",
           // a mark other than the red one, no header, the old unpaged form
           "Plumkin Slots practice history 0-1 of 1: 0:25000x",
           "Plumkin Slots practice history 0:25000,1:24800",
           "Plumkin Slots practice - spins 1 coins 2 bet 3 screen 4 clicks 5 misses 6",
       }) {
    EXPECT_FALSE(ParseHistoryPage(title).has_value()) << title;
  }
}

}  // namespace
}  // namespace kestrel::e2e
