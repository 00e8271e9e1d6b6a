/*
 * Turns the bytes of a news file into entries of five lines each: start date, end date, duration,
 * tag and text. ParseTickerFile splits the lines and hands the dates to ReadDateLine, the duration
 * to ReadNumber and the text to TextAsUtf8. The number scanning is lenient in the manner of scanf:
 * what does not parse leaves zeros, and only a date line without any blank or dash is refused.
 * Nothing is kept between calls.
 */
#include "ticker/ticker_file.h"

#include <array>
#include <cctype>
#include <limits>

namespace kestrel {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr int kTmFirstYear = 1900;
constexpr int kHoursAfterNoon = 12;

bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsSpace(char c) {
  // isspace is undefined for negative values other than EOF, which a plain char above 0x7F can
  // have.
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::int32_t Saturated(std::int64_t value) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

// One "%d" conversion at pos: white space, a sign, at least one digit. On
// success pos moves past the number; a value beyond 32 bits is held at the
// nearest bound.
std::optional<std::int32_t> ScanInt(std::string_view text, std::size_t& pos) {
  std::size_t at = pos;
  while (at < text.size() && IsSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || !IsDigit(text[at])) return std::nullopt;
  // Digits past this bound are still consumed but no longer added, so the magnitude cannot
  // overflow: 99999999999 stops at 9999999999 and comes out as 2147483647.
  constexpr std::int64_t kBeyond = std::int64_t{1} << 33;  // past every 32-bit value
  std::int64_t magnitude = 0;
  while (at < text.size() && IsDigit(text[at])) {
    if (magnitude < kBeyond) magnitude = magnitude * 10 + (text[at] - '0');
    ++at;
  }
  pos = at;
  return Saturated(negative ? -magnitude : magnitude);
}

// A literal character of a scan format: matches exactly, without skipping
// white space.
bool ScanLiteral(std::string_view text, std::size_t& pos, char literal) {
  if (pos >= text.size() || text[pos] != literal) return false;
  ++pos;
  return true;
}

// "%d<sep>%d[<sep>%d]": fills the values read in order and stops at the first
// that does not parse, leaving the rest as they are.
void ScanSeparated(std::string_view text, std::size_t pos, char separator,
                   std::initializer_list<std::int32_t*> values) {
  bool first = true;
  for (std::int32_t* value : values) {
    // For 3/x/2024 the month becomes 3 and the scan ends at x, so day and year keep their zeros.
    // White space may follow a separator but not precede it.
    if (!first && !ScanLiteral(text, pos, separator)) return;
    first = false;
    const std::optional<std::int32_t> read = ScanInt(text, pos);
    if (!read) return;
    *value = *read;
  }
}

// Windows-1252 code points of the bytes 0x80..0x9F; the five bytes the code
// page leaves undefined map to the C1 control of the same number.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes three bytes at most, enough for code points up to U+FFFF; the largest passed here is
// U+2122. For example 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    // Only the second byte's range depends on the lead: after E0 and F0 a higher floor bars
    // overlong forms, after ED a lower ceiling bars surrogates, and after F4 it stops at U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      const unsigned char min = k == 1 ? low : 0x80;
      const unsigned char max = k == 1 ? high : 0xBF;
      if (next < min || next > max) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::int32_t ReadNumber(std::string_view text, std::size_t* consumed) {
  std::size_t pos = 0;
  const std::optional<std::int32_t> value = ScanInt(text, pos);
  // A failed scan leaves pos at 0, which lets the caller tell it from a real 0. For "42abc"
  // consumed is 2.
  if (consumed != nullptr) *consumed = pos;
  return value.value_or(0);
}

std::string TextAsUtf8(std::string_view bytes) {
  // The choice holds for the whole text: one invalid byte makes all of it Windows-1252. A lone E9
  // then becomes C3 A9.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(out, byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : char32_t{byte});
  }
  return out;
}

std::optional<std::tm> ReadDateLine(std::string_view line) {
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t year = 0;
  ScanSeparated(line, 0, '/', {&month, &day, &year});

  std::size_t pos = line.find_first_of(" \t");
  // Without a blank, a dash parts date and time, as in 3/5/2024-14:30; it is skipped below so that
  // it is not read as a minus sign.
  if (pos == std::string_view::npos) pos = line.find('-');
  if (pos == std::string_view::npos) return std::nullopt;
  while (pos < line.size() && (IsBlank(line[pos]) || line[pos] == '-')) ++pos;

  std::int32_t hour = 0;
  std::int32_t minute = 0;
  ScanSeparated(line, pos, ':', {&hour, &minute});
  const std::size_t m = line.find('M', pos);
  if (m != std::string_view::npos && m > 0 && line[m - 1] == 'P') {
    hour = Saturated(std::int64_t{hour} + kHoursAfterNoon);
  }

  std::tm record{};
  record.tm_sec = 0;
  record.tm_min = minute;
  record.tm_hour = hour;
  record.tm_mday = day;
  // Computed in 64 bits, since subtracting from the lowest 32-bit value would overflow.
  record.tm_mon = Saturated(std::int64_t{month} - 1);
  record.tm_year = Saturated(std::int64_t{year} - kTmFirstYear);
  record.tm_wday = 0;
  record.tm_yday = 0;
  record.tm_isdst = 0;  // read as standard time
  return record;
}

std::vector<TickerEntry> ParseTickerFile(std::string_view bytes) {
  // Everything from the first zero byte on is ignored.
  bytes = bytes.substr(0, bytes.find('\0'));
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());

  std::vector<TickerEntry> entries;
  TickerEntry entry;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  // Runs of line ends are skipped whole, so CRLF counts as one break and empty lines do not count
  // towards the five.
  while (true) {
    while (pos < bytes.size() && IsLineEnd(bytes[pos])) ++pos;
    if (pos >= bytes.size()) break;
    std::size_t end = pos;
    while (end < bytes.size() && !IsLineEnd(bytes[end])) ++end;
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end;

    switch (++lineNumber) {
      case 1:
      case 2: {
        const std::optional<std::tm> record = ReadDateLine(line);
        // An unreadable date line ends the parse; entries completed before it are kept.
        if (!record) return entries;
        (lineNumber == 1 ? entry.start : entry.end) = *record;
        break;
      }
      case 3:
        entry.duration = ReadNumber(line);
        break;
      case 4:
        entry.tag = std::string(line);
        break;
      default:  // the fifth line
        entry.text = TextAsUtf8(line);
        entries.push_back(std::move(entry));
        entry = TickerEntry{};
        lineNumber = 0;
        break;
    }
  }
  // A last entry with fewer than five lines is dropped.
  return entries;
}

}  // namespace kestrel
