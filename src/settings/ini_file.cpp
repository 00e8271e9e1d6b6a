/*
 * Reads and edits an INI document as one string, with no parsed model kept beside it. Each lookup
 * scans from the top: LineAt cuts out a line, ParseLine classifies it, and Find notes the byte
 * positions that FindValue reads from and SetString writes at. Those positions hold only until the
 * text changes, so SetString runs its own Find before each edit. Edits stay in memory until Save
 * writes the whole text out.
 */
#include "settings/ini_file.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "settings/atomic_file.h"

namespace kestrel {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kNewFileLineEnd = "\n";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes must match first, because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Callers hand over C strings in spirit: whatever follows a NUL is not part of them.
std::string_view CutAtNul(std::string_view text) {
  // Without a NUL, find gives npos and substr returns the whole text.
  return text.substr(0, text.find('\0'));
}

// Names as the lookups see them.
std::string_view CleanName(std::string_view name) {
  return Trim(CutAtNul(name));
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// A name that, once written, reads back as itself and leaves other lines alone.
bool IsStorableSection(std::string_view section) {
  // A ']' inside the name is allowed: ParseLine closes a header at the last one, so "[a]b]" reads
  // back as a]b.
  return !section.empty() && !HasLineBreak(section);
}

bool IsStorableKey(std::string_view key) {
  // An '=' would end the key early, and a leading '[' or ';' would keep ParseLine from seeing a
  // key line at all.
  return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
         key.front() != '[' && key.front() != ';';
}

std::string_view StripQuotes(std::string_view value) {
  // The size test keeps a lone quote from counting as both ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The reader trims a value and takes off a pair of matching quotes around it;
// a value that it would change goes out in double quotes, which the reader
// takes off again, so every value reads back as written.
std::string QuotedForReading(std::string_view text) {
  // Trim and StripQuotes only take characters off the ends, so an equal size means equal text. The
  // value 'a' in single quotes goes out as "'a'" and loses only the outer pair when read.
  const bool changedByReading =
      Trim(text).size() != text.size() || StripQuotes(text).size() != text.size();
  if (!changedByReading) return std::string(text);
  return "\"" + std::string(text) + "\"";
}

// What one line of the document holds.
struct ParsedLine {
  // kOther covers blank lines, comments and malformed lines. The views below point into the text
  // given to ParseLine and must not outlive it.
  enum class Kind { kOther, kHeader, kKey };
  Kind kind = Kind::kOther;
  std::string_view name;   // the section name or the key, trimmed
  std::string_view value;  // the key's value, trimmed
  std::size_t equals = 0;  // position of the key's '=' in the line
};

ParsedLine ParseLine(std::string_view text, bool firstLine) {
  std::size_t offset = 0;
  // If the byte order mark stayed, a header on the first line would not start with '[' and its
  // section would never be found.
  if (firstLine && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) offset = kUtf8Bom.size();
  const std::string_view body = TrimLeft(text.substr(offset));
  if (body.empty() || body.front() == ';') return {};

  if (body.front() == '[') {
    const std::size_t close = body.rfind(']');
    if (close == std::string_view::npos) return {};
    return {ParsedLine::Kind::kHeader, Trim(body.substr(1, close - 1)), {}, 0};
  }

  // The search runs over text, not body, so the position counts any mark and indentation: "  a =
  // 5" gives 4. SetString relies on this to find where the value starts.
  const std::size_t equals = text.find('=', offset);
  if (equals == std::string_view::npos) return {};
  const std::string_view key = Trim(text.substr(offset, equals - offset));
  if (key.empty()) return {};
  return {ParsedLine::Kind::kKey, key, Trim(text.substr(equals + 1)), equals};
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile document;
  document.contents = text;
  return document;
}

// For "ab\r\n" at 0 this gives length 2 and next 4. A last line without an ending gets next equal
// to the document size, which ends the loop in Find.
IniFile::LineSpan IniFile::LineAt(std::size_t start) const {
  const std::size_t newline = contents.find('\n', start);
  if (newline == std::string::npos) return {start, contents.size() - start, contents.size()};
  std::size_t length = newline - start;
  if (length > 0 && contents[newline - 1] == '\r') --length;
  return {start, length, newline + 1};
}

std::optional<IniFile> IniFile::Load(const std::string& path, std::string* problem) {
  std::optional<FileText> file = ReadFileText(path, kMaxIniFileBytes);
  if (!file || file->tooLarge) {
    if (problem != nullptr) {
      *problem = file ? path +
                            " is larger than 1 MiB, too large for a settings file; "
                            "Kestrel neither reads nor overwrites it"
                      : path + " cannot be read";
    }
    return std::nullopt;
  }
  // The bytes read become the document; no second copy.
  IniFile document;
  document.contents = std::move(file->bytes);
  return document;
}

// Expects names already cleaned by CleanName, as both callers do, since it compares them without
// trimming.
IniFile::Location IniFile::Find(std::string_view section, std::string_view key) const {
  Location location;
  const std::string_view all = contents;
  for (std::size_t start = 0; start < contents.size();) {
    const LineSpan span = LineAt(start);
    start = span.next;
    const ParsedLine line = ParseLine(all.substr(span.start, span.length), span.start == 0);
    if (!location.header) {
      if (line.kind == ParsedLine::Kind::kHeader && EqualsIgnoreCase(line.name, section)) {
        location.header = span;
        // Until a key line turns up, the header stands in for it, so a key added to an empty
        // section lands right below the header.
        location.lastKeyLine = span;
      }
      continue;
    }
    // Any further header ends the section, even one with the same name.
    if (line.kind == ParsedLine::Kind::kHeader) break;
    if (line.kind == ParsedLine::Kind::kKey) {
      location.lastKeyLine = span;
      if (!location.key && EqualsIgnoreCase(line.name, key)) location.key = span;
    }
  }
  return location;
}

std::optional<std::string> IniFile::FindValue(std::string_view section,
                                              std::string_view key) const {
  section = CleanName(section);
  key = CleanName(key);
  if (section.empty() || key.empty()) return std::nullopt;
  const Location location = Find(section, key);
  if (!location.key) return std::nullopt;
  const std::string_view all = contents;
  const ParsedLine line =
      ParseLine(all.substr(location.key->start, location.key->length), location.key->start == 0);
  // Quotes come off before the cut: in a quoted value with a NUL inside, cutting first would lose
  // the closing quote and leave the opening one in the result.
  return std::string(CutAtNul(StripQuotes(line.value)));
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultText) const {
  std::optional<std::string> value = FindValue(section, key);
  return value ? std::move(*value) : std::string(CutAtNul(defaultText));
}

std::int32_t IniFile::GetInt(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const {
  const std::optional<std::string> value = FindValue(section, key);
  if (!value || value->empty()) return defaultValue;
  return ProfileTextToInt(*value);
}

bool IniFile::SetString(std::string_view section, std::string_view key, std::string_view text) {
  section = CleanName(section);
  key = CleanName(key);
  text = CutAtNul(text);
  // Every check comes before the first change to contents, so a refused call leaves nothing half
  // written.
  if (!IsStorableSection(section) || !IsStorableKey(key) || HasLineBreak(text)) return false;
  const std::string value = QuotedForReading(text);

  const Location location = Find(section, key);
  if (location.key) {
    // Keep the line up to its '=' as it was: indentation, spelling and case of the key.
    const LineSpan span = *location.key;
    const std::string_view all = contents;
    const ParsedLine parsed = ParseLine(all.substr(span.start, span.length), span.start == 0);
    // In "Speed = 4" the '=' is at 6, so the two characters from 7 on are replaced and 5 gives
    // "Speed =5". The span excludes the line ending, which therefore survives.
    const std::size_t valueStart = span.start + parsed.equals + 1;
    contents.replace(valueStart, span.start + span.length - valueStart, value);
    return true;
  }

  const std::string entry = std::string(key) + "=" + value;
  if (location.header) {
    // After the section's last key, so blank lines and comments that lead into
    // the next section stay in front of it.
    InsertLine(location.lastKeyLine.next, entry);
    return true;
  }
  // The header must go in first, and contents.size() is read again afterwards because that
  // insertion moved the end.
  InsertLine(contents.size(), "[" + std::string(section) + "]");
  InsertLine(contents.size(), entry);
  return true;
}

bool IniFile::SetInt(std::string_view section, std::string_view key, std::int32_t value) {
  return SetString(section, key, std::to_string(value));
}

std::string IniFile::Text() const {
  return contents;
}

bool IniFile::Save(const std::string& path) const {
  return WriteFileAtomically(path, contents);
}

// The first line ending decides for the whole document. The views returned refer to literals, so
// they stay valid while InsertLine changes contents.
std::string_view IniFile::LineEnd() const {
  const std::size_t newline = contents.find('\n');
  if (newline == std::string::npos) return kNewFileLineEnd;
  return newline > 0 && contents[newline - 1] == '\r' ? "\r\n" : "\n";
}

// The position must be the start of a line or the end of the document. Adding k=v to a document
// holding just "[a]" gives "[a]", a line end, "k=v" and another line end.
void IniFile::InsertLine(std::size_t position, std::string_view line) {
  const std::string_view end = LineEnd();
  std::string inserted;
  // Only the last line can lack an ending; it needs one before anything follows it.
  if (position > 0 && contents[position - 1] != '\n') inserted = end;
  inserted += line;
  inserted += end;
  contents.insert(position, inserted);
}

std::string_view UnstorableValueReason(std::string_view text) {
  // Outer blanks and quotes are no obstacle, since SetString wraps such values in quotes.
  if (HasLineBreak(text)) return "holds a line break, which would end its line in the file";
  if (text.find('\0') != std::string_view::npos) return "holds a NUL character";
  return {};
}

std::int32_t ProfileTextToInt(std::string_view text) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // This is 2147483648, the magnitude of INT32_MIN, so a negated cap is exactly kMin while a
  // positive one clamps to kMax.
  constexpr std::int64_t kMagnitudeCap = kMax + 1;  // enough to clamp on either side

  text = TrimLeft(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t magnitude = 0;
  for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
    // Capping at each digit keeps the product within 64 bits however long the number is.
    // "2147483650" is capped to 2147483648 and returns 2147483647.
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), kMagnitudeCap);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
}

}  // namespace kestrel
