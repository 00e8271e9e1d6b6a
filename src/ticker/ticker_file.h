#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// One news item of the ticker file: five lines, in this order.
struct TickerEntry {
  std::tm start{};  // calendar record, converted to a time when the text is built
  std::tm end{};
  std::int32_t duration = 0;  // one-second ticks during which the entry may show
  std::string tag;            // the whole fourth line, compared exactly
  std::string text;           // the whole fifth line, as UTF-8
};

// Splits the file into entries. The contents end at the first NUL byte; lines
// are maximal runs of bytes other than CR and LF, so empty lines do not count.
// A date line with neither a blank nor a dash stops the parse; the entry being
// built then, like an incomplete entry at the end, is dropped. Never fails: a
// file without a complete entry gives an empty list.
std::vector<TickerEntry> ParseTickerFile(std::string_view bytes);

// The calendar record of a date line such as "12/24/2019 10:00 PM" or
// "3/1/2020-9:05": month/day/year, then blanks or dashes, then hour:minute, and
// 12 hours more when a "PM" follows. Numbers that do not parse count as 0.
// Returns nothing when the line has neither a blank nor a dash.
std::optional<std::tm> ReadDateLine(std::string_view line);

// The number at the start of text as the C library's atoi reads it (leading
// white space, a sign, digits up to the first other character), but held
// within the range of a 32-bit value instead of overflowing. 0 without digits.
std::int32_t ReadNumber(std::string_view text, std::size_t* consumed = nullptr);

// A line of text as UTF-8: kept when it is valid UTF-8, otherwise read as
// Windows-1252, the code page such files are commonly written in.
std::string TextAsUtf8(std::string_view bytes);

}  // namespace kestrel
