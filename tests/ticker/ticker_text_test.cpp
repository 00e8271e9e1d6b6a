/*
 * Checks which entries of a ticker file end up in the line on show. Each test parses text made by
 * Entry and hands the entries to BuildText with the program's tags, a tick count and a fixed
 * clock. An entry appears when its tag matches, the present time lies within its start and end,
 * and its duration is greater than the tick; the texts that remain are joined with " ... " in file
 * order.
 */
#include "ticker/ticker_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ticker/fixed_clock.h"
#include "ticker/ticker_file.h"

namespace kestrel {
namespace {

using test::FixedNowClock;
using test::ScopedTimeZone;
using test::Utc;

const std::vector<std::string> kProgramTags = {"ALL", "PLUMKIN SLOTS", "COPPER LOUNGE", "VANTOR"};

// One entry of a ticker file.
std::string Entry(const std::string& start, const std::string& end, const std::string& duration,
                  const std::string& tag, const std::string& text) {
  // The closing newline lets several entries be joined with + into one file.
  return start + "\n" + end + "\n" + duration + "\n" + tag + "\n" + text + "\n";
}

class BuildTextTest : public ::testing::Test {
 protected:
  // The dates in a ticker file name no zone. Pinning the local zone to UTC makes them comparable
  // with the clock values built by Utc; in another zone the cases at the exact minute would shift.
  ScopedTimeZone zone{"UTC0"};
  // 10 January 2020, 12:00 UTC.
  FixedNowClock clock{Utc(2020, 1, 10, 12, 0)};
};

TEST_F(BuildTextTest, TagsAndTimeWindow) {
  struct Case {
    const char* name;
    std::string file;
    std::string expect;
  };
  // These two dates enclose the clock's 10 January, so a case that uses both depends only on its
  // tag or duration.
  const std::string before = "1/1/2020 0:00";
  const std::string after = "1/31/2020 0:00";
  // The PM rule adds 12 to the hour even for 12, so 12:00 PM becomes hour 24, the midnight that
  // ends the day. Thus 1/9/2020 12:00 PM means 10 January 0:00, already begun at noon, while
  // 1/10/2020 12:00 PM means 11 January 0:00, still to come.
  const Case cases[] = {
      {"ALL shows, a foreign tag does not",
       Entry(before, after, "60", "ALL", "news") + Entry(before, after, "60", "OTHER", "foreign"),
       "news"},
      {"every tag of the program",
       Entry(before, after, "60", "PLUMKIN SLOTS", "a") +
           Entry(before, after, "60", "COPPER LOUNGE", "b") +
           Entry(before, after, "60", "VANTOR", "c"),
       "a ... b ... c"},
      {"tags compared exactly",
       Entry(before, after, "60", "all", "lower") + Entry(before, after, "60", "ALL ", "blank") +
           Entry(before, after, "60", "VANTOR2", "longer"),
       ""},
      {"start equal to now is included", Entry("1/10/2020 12:00", after, "60", "ALL", "s"), "s"},
      {"end equal to now is included", Entry(before, "1/10/2020 12:00", "60", "ALL", "e"), "e"},
      {"start a minute ahead is not yet due", Entry("1/10/2020 12:01", after, "60", "ALL", "x"),
       ""},
      {"end a minute ago is over", Entry(before, "1/10/2020 11:59", "60", "ALL", "x"), ""},
      {"PM rule: 11:59 AM ended, 12:00 PM (hour 24) starts tomorrow",
       Entry(before, "1/10/2020 11:59 AM", "60", "ALL", "ended") +
           Entry("1/9/2020 12:00 PM", after, "60", "ALL", "today at midnight") +
           Entry("1/10/2020 12:00 PM", after, "60", "ALL", "tomorrow"),
       "today at midnight"},
      {"duration 0 and below never show",
       Entry(before, after, "0", "ALL", "zero") + Entry(before, after, "-5", "ALL", "negative"),
       ""},
      {"due entries in file order, others left out",
       Entry(before, after, "60", "ALL", "A") + Entry(before, before, "60", "ALL", "over") +
           Entry(before, after, "60", "ALL", "B"),
       "A ... B"},
      {"dates no time value holds never show",
       Entry("1/2147483647/2147483647 0:00", after, "60", "ALL", "x"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BuildText(ParseTickerFile(c.file), kProgramTags, 0, clock), c.expect);
  }
}

TEST_F(BuildTextTest, DurationCountsTicks) {
  const std::vector<TickerEntry> entries =
      ParseTickerFile(Entry("1/1/2020 0:00", "1/31/2020 0:00", "3", "ALL", "three") +
                      Entry("1/1/2020 0:00", "1/31/2020 0:00", "1", "ALL", "one"));
  struct Case {
    std::int64_t tick;
    const char* expect;
  };
  // A duration of 3 covers ticks 0, 1 and 2; at tick 3 the comparison tick < duration fails.
  const Case cases[] = {
      {0, "three ... one"}, {1, "three"}, {2, "three"}, {3, ""}, {4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    EXPECT_EQ(BuildText(entries, kProgramTags, c.tick, clock), c.expect);
  }
}

TEST_F(BuildTextTest, PresentTimeMovesEntriesInAndOut) {
  const std::vector<TickerEntry> entries =
      ParseTickerFile(Entry("1/10/2020 12:00", "1/10/2020 12:01", "1000", "ALL", "first") +
                      Entry("1/10/2020 12:01", "1/10/2020 12:02", "1000", "ALL", "second"));
  struct Case {
    std::time_t now;
    const char* expect;
  };
  // Both ends are inclusive to the second, so at 12:01:00 the first entry has not yet ended and
  // the second has already begun. One second later only the second is left.
  const Case cases[] = {
      {Utc(2020, 1, 10, 11, 59, 59), ""},     {Utc(2020, 1, 10, 12, 0, 0), "first"},
      {Utc(2020, 1, 10, 12, 0, 59), "first"}, {Utc(2020, 1, 10, 12, 1, 0), "first ... second"},
      {Utc(2020, 1, 10, 12, 1, 1), "second"}, {Utc(2020, 1, 10, 12, 2, 0), "second"},
      {Utc(2020, 1, 10, 12, 2, 1), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // The entries are parsed once; only the clock moves, so BuildText has to judge the time window
    // anew on each call.
    clock.now = c.now;
    EXPECT_EQ(BuildText(entries, kProgramTags, 0, clock), c.expect);
  }
}

}  // namespace
}  // namespace kestrel
