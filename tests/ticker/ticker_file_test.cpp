/*
 * Feeds text to the reader of ticker files and checks what comes out at each level: whole files,
 * single date lines, calendar conversion, numbers and text encoding. ParseTickerFile and
 * ReadDateLine give calendar records whose fields may be out of range, such as hour 24;
 * SystemTickerClock::ToTime then carries them over into real times. Fields prints a record as
 * read, so the first two tests can see those raw values. The tests that convert set TZ through
 * ScopedTimeZone first.
 */
#include "ticker/ticker_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "tests/ticker/fixed_clock.h"
#include "ticker/ticker_clock.h"

namespace kestrel {
namespace {

using namespace std::string_literals;

// A calendar record's fields as read, before any carrying over:
// "year-month-day hour:minute".
std::string Fields(const std::tm& r) {
  // The long long constants keep the sums from overflowing an int at the largest year. Five
  // numbers of at most 11 characters, four separators and the closing NUL come to 60, so 96 is
  // enough.
  char text[96];
  std::snprintf(text, sizeof text, "%lld-%lld-%d %d:%02d", r.tm_year + 1900LL, r.tm_mon + 1LL,
                r.tm_mday, r.tm_hour, r.tm_min);
  return text;
}

struct Expected {
  std::string start;
  std::string end;
  std::int32_t duration;
  std::string tag;
  std::string text;
};

void ExpectEntries(const std::vector<TickerEntry>& got, const std::vector<Expected>& expected) {
  // ASSERT, because the loop indexes expected by the size of got. It leaves this helper, not the
  // calling test.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(Fields(got[i].start), expected[i].start);
    EXPECT_EQ(Fields(got[i].end), expected[i].end);
    EXPECT_EQ(got[i].duration, expected[i].duration);
    EXPECT_EQ(got[i].tag, expected[i].tag);
    EXPECT_EQ(got[i].text, expected[i].text);
  }
}

TEST(TickerFileTest, FilesOfEntries) {
  struct Case {
    const char* name;
    // A std::string, so that the literals with the s suffix keep what follows their NUL; a plain
    // literal would end there.
    std::string file;
    std::vector<Expected> expect;
  };
  // An entry is five non-empty lines: start, end, duration, tag, text. PM in capitals adds 12 to
  // the hour even when it is 12, so 10:00 PM gives 22:00 and 12:30 PM gives 24:30; AM and
  // lower-case pm change nothing. A date line that cannot be split stops the whole parse, so the
  // complete entry "never read" is lost along with the bad one before it. A NUL ends the input,
  // but a text line cut short by it, "before", still completes its entry.
  const Case cases[] = {
      {"one entry, PM time",
       "12/24/2019 10:00 PM\n12/31/2019 11:59 PM\n30\nALL\nMerry Christmas\n",
       {{"2019-12-24 22:00", "2019-12-31 23:59", 30, "ALL", "Merry Christmas"}}},
      {"12:30 PM gives hour 24 (carried over on conversion)",
       "12/24/2019 12:30 PM\n12/25/2019 1:00 AM\n5\nALL\nnoon\n",
       {{"2019-12-24 24:30", "2019-12-25 1:00", 5, "ALL", "noon"}}},
      {"12:30 AM stays 12:30",
       "12/24/2019 12:30 AM\n12/24/2019 12:45 AM\n5\nALL\nam\n",
       {{"2019-12-24 12:30", "2019-12-24 12:45", 5, "ALL", "am"}}},
      {"dash between date and time",
       "3/1/2020-9:05\n3/2/2020-17:45\n7\nVANTOR\ndash\n",
       {{"2020-3-1 9:05", "2020-3-2 17:45", 7, "VANTOR", "dash"}}},
      {"blanks and dashes mixed, PM without a blank before it",
       "3/1/2020 - 9:05PM\n3/1/2020 \t-- 10:15 PM\n1\nALL\nmixed\n",
       {{"2020-3-1 21:05", "2020-3-1 22:15", 1, "ALL", "mixed"}}},
      {"lower-case pm and AM leave the hour",
       "1/2/2021 3:04 pm\n1/2/2021 3:05 AM\n1\nALL\nx\n",
       {{"2021-1-2 3:04", "2021-1-2 3:05", 1, "ALL", "x"}}},
      {"CR LF, lone CR and empty lines only separate",
       "\r\n\r\n1/1/2020 1:00\r\n\r\n\r1/2/2020 2:00\r3\n\n\nALL\r\nfirst\r\n"
       "2/1/2020 1:00\r2/2/2020 1:00\r4\rCOPPER LOUNGE\rsecond",
       {{"2020-1-1 1:00", "2020-1-2 2:00", 3, "ALL", "first"},
        {"2020-2-1 1:00", "2020-2-2 1:00", 4, "COPPER LOUNGE", "second"}}},
      {"trailing line feed is not part of the text",
       "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nends with LF\n",
       {{"2020-1-1 1:00", "2020-1-2 1:00", 3, "ALL", "ends with LF"}}},
      {"single-character last line without line end",
       "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nX",
       {{"2020-1-1 1:00", "2020-1-2 1:00", 3, "ALL", "X"}}},
      {"tag and text are whole lines, blanks kept",
       "1/1/2020 1:00\n1/2/2020 1:00\n3\n PLUMKIN SLOTS \n  spaced  out  \n",
       {{"2020-1-1 1:00", "2020-1-2 1:00", 3, " PLUMKIN SLOTS ", "  spaced  out  "}}},
      {"incomplete entry at the end is dropped",
       "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nkept\n1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\n",
       {{"2020-1-1 1:00", "2020-1-2 1:00", 3, "ALL", "kept"}}},
      {"date line with neither blank nor dash stops; complete entries stay",
       "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nkept\n1/1/2020\n1/2/2020 1:00\n3\nALL\nlost\n"
       "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nnever read\n",
       {{"2020-1-1 1:00", "2020-1-2 1:00", 3, "ALL", "kept"}}},
      {"stop in the end line of the first entry leaves nothing",
       "1/1/2020 1:00\n1/2/2020\n3\nALL\nlost\n",
       {}},
      {"NUL ends the file, even inside a line",
       "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nbefore\0after\n1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nB\n"s,
       {{"2020-1-1 1:00", "2020-1-2 1:00", 3, "ALL", "before"}}},
      {"NUL in the second entry drops it as incomplete",
       "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nA\n1/1/2020 1:00\n1/2\0/2020 1:00\n3\nALL\nB\n"s,
       {{"2020-1-1 1:00", "2020-1-2 1:00", 3, "ALL", "A"}}},
      {"durations read like atoi, held within 32 bits",
       "1/1/2020 1:00\n1/2/2020 1:00\n  42 seconds\nALL\na\n"
       "1/1/2020 1:00\n1/2/2020 1:00\n-3\nALL\nb\n"
       "1/1/2020 1:00\n1/2/2020 1:00\nforever\nALL\nc\n"
       "1/1/2020 1:00\n1/2/2020 1:00\n99999999999999999999\nALL\nd\n",
       {{"2020-1-1 1:00", "2020-1-2 1:00", 42, "ALL", "a"},
        {"2020-1-1 1:00", "2020-1-2 1:00", -3, "ALL", "b"},
        {"2020-1-1 1:00", "2020-1-2 1:00", 0, "ALL", "c"},
        {"2020-1-1 1:00", "2020-1-2 1:00", std::numeric_limits<std::int32_t>::max(), "ALL", "d"}}},
      {"UTF-8 byte order mark skipped, UTF-8 text kept",
       "\xEF\xBB\xBF"
       "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nCaf\xC3\xA9 \xE2\x82\xAC\n",
       {{"2020-1-1 1:00", "2020-1-2 1:00", 3, "ALL", "Caf\xC3\xA9 \xE2\x82\xAC"}}},
      {"Windows-1252 text becomes UTF-8",
       "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nCaf\xE9 \x80 \x96\n",
       {{"2020-1-1 1:00", "2020-1-2 1:00", 3, "ALL", "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x93"}}},
      {"empty file", "", {}},
      {"only line ends", "\r\n\n\r\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectEntries(ParseTickerFile(c.file), c.expect);
  }
}

TEST(TickerFileTest, DateLineFields) {
  struct Case {
    const char* name;
    const char* line;
    const char* expect;  // nullptr: the line stops the parse
  };
  // In 3/1/2020-9:05 PM the blank is preferred to the dash as separator, so the time is read from
  // "PM": no digits give 0:00, and PM adds 12. The largest hour stays at 2147483647, because
  // adding 12 would leave the 32-bit range.
  const Case cases[] = {
      {"blank", "12/24/2019 10:00", "2019-12-24 10:00"},
      {"tab counts as a blank", "12/24/2019\t10:00 PM", "2019-12-24 22:00"},
      {"dash", "3/1/2020-9:05", "2020-3-1 9:05"},
      {"a later blank wins over the dash; the time is read after it", "3/1/2020-9:05 PM",
       "2020-3-1 12:00"},
      {"neither blank nor dash", "3/1/2020", nullptr},
      {"minute missing counts as 0", "3/1/2020 9", "2020-3-1 9:00"},
      {"numbers beyond 32 bits are held at the bound", "1/1/99999999999 1:00",
       "2147483647-1-1 1:00"},
      {"PM on the largest hour does not overflow", "1/1/2020 2147483647:00 PM",
       "2020-1-1 2147483647:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::tm> record = ReadDateLine(c.line);
    if (c.expect == nullptr) {
      EXPECT_FALSE(record.has_value());
    } else {
      ASSERT_TRUE(record.has_value());
      EXPECT_EQ(Fields(*record), c.expect);
      EXPECT_EQ(record->tm_sec, 0);
      // 0 marks the record as standard time, which the summer case of the next test depends on.
      EXPECT_EQ(record->tm_isdst, 0);
    }
  }
}

TEST(TickerFileTest, CalendarConversionCarriesOverAndTakesStandardTime) {
  struct Case {
    const char* name;
    const char* zone;
    const char* line;
    std::optional<std::time_t> expect;
  };
  // A POSIX zone rule: 5 hours behind UTC, with daylight time from the second Sunday of March to
  // the first Sunday of November. Spelled out like this, it needs no zone files on the machine.
  const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
  // Both New York noons give 17:00 UTC. In July the wall clock runs 4 hours behind and would give
  // 16:00, but the record says standard time. In the last case the days alone make about 5.9
  // million years, which carries the year beyond what the int tm_year can hold.
  const Case cases[] = {
      {"10:00 PM", "UTC0", "12/24/2019 10:00 PM", test::Utc(2019, 12, 24, 22, 0)},
      {"12:30 PM carries into the next day", "UTC0", "12/24/2019 12:30 PM",
       test::Utc(2019, 12, 25, 0, 30)},
      {"12:30 AM stays at half past noon", "UTC0", "12/24/2019 12:30 AM",
       test::Utc(2019, 12, 24, 12, 30)},
      {"day 32 carries into the next month", "UTC0", "1/32/2020 1:00", test::Utc(2020, 2, 1, 1, 0)},
      {"winter in New York", kNewYork, "1/15/2020 12:00", test::Utc(2020, 1, 15, 17, 0)},
      {"summer in New York, read as standard time", kNewYork, "7/15/2020 12:00",
       test::Utc(2020, 7, 15, 17, 0)},
      {"a date no time value holds", "UTC0", "1/2147483647/2147483647 1:00", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so the old zone is back before the next case sets its own.
    test::ScopedTimeZone zone(c.zone);
    const std::optional<std::tm> record = ReadDateLine(c.line);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(SystemTickerClock().ToTime(*record), c.expect);
  }
}

TEST(TickerFileTest, TimeJustBeforeTheEpochIsATimeNotAFailure) {
  test::ScopedTimeZone zone("UTC0");
  std::tm record{};
  // Years count from 1900 and months from 0, so this is 31 December 1969, 23:59:59.
  record.tm_year = 69;
  record.tm_mon = 11;
  record.tm_mday = 31;
  record.tm_hour = 23;
  record.tm_min = 59;
  record.tm_sec = 59;
  // The C library's mktime returns -1 for failure as well, so that value alone must not be taken
  // for one.
  EXPECT_EQ(SystemTickerClock().ToTime(record), std::optional<std::time_t>(-1));
}

TEST(TickerFileTest, ReadNumberLikeAtoi) {
  struct Case {
    const char* text;
    std::int32_t expect;
  };
  // Reading stops at the first character that does not fit, so "0x10" is 0 and "  +7x" is 7. Text
  // without digits also gives 0, which can't be told from a written 0. Beyond 32 bits the value is
  // held at the nearer bound, where atoi itself promises nothing.
  const Case cases[] = {
      {"42", 42},
      {"  +7x", 7},
      {"-15", -15},
      {"0x10", 0},
      {"", 0},
      {"-", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483649", std::numeric_limits<std::int32_t>::min()},
      {"123456789012345678901234567890", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadNumber(c.text), c.expect);
  }
}

TEST(TickerFileTest, TextAsUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expect;
  };
  // Text that is not valid UTF-8 is read byte by byte as Windows-1252. So the cut-off E2 82
  // becomes two characters, E2 as C3 A2 and 82 as E2 80 9A, while "ab" is the same either way.
  // Overlong forms and surrogates have the lead and following bytes of UTF-8, yet the standard
  // forbids them, so they are converted too.
  const Case cases[] = {
      {"ASCII", "plain", "plain"},
      {"valid UTF-8 kept", "\xC3\xA9\xF0\x9F\x8E\xB0", "\xC3\xA9\xF0\x9F\x8E\xB0"},
      {"Latin-1 byte", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
      {"Windows-1252 quotes", "\x93hi\x94", "\xE2\x80\x9Chi\xE2\x80\x9D"},
      {"overlong form is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"encoded surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"truncated sequence is not UTF-8", "ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextAsUtf8(c.bytes), c.expect);
  }
}

}  // namespace
}  // namespace kestrel
