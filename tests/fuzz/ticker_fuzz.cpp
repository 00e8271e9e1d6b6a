// The news file as the server may send it: the parser keeps every entry's
// tag and text on one line and its text in UTF-8, and the ticker line is the
// entries' own texts, each shown by the same rule as when it stands alone.

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "ticker/ticker_clock.h"
#include "ticker/ticker_file.h"
#include "ticker/ticker_text.h"

namespace kestrel {
namespace {

using fuzz::Require;

// More entries only repeat what the first ones show, at a cubic cost.
constexpr std::size_t kEntriesLooked = 8;

// The present as the caller sets it; records converted by the C library.
class SetClock : public TickerClock {
 public:
  std::time_t Now() override { return now; }
  std::optional<std::time_t> ToTime(const std::tm& record) override {
    return system.ToTime(record);
  }
  std::time_t now = 0;

 private:
  SystemTickerClock system;
};

bool IsOneLine(std::string_view text) {
  return !text.empty() && text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// The line built from all entries against the lines each entry builds alone.
void RequireLineOfParts(const std::vector<TickerEntry>& entries,
                        const std::vector<std::string>& tags, std::int64_t tick, SetClock& clock) {
  std::string joined;
  for (const TickerEntry& entry : entries) {
    const std::string alone = BuildText({entry}, tags, tick, clock);
    Require(alone.empty() || alone == entry.text, "an entry alone shows its text or nothing");
    if (alone.empty()) continue;
    if (!joined.empty()) joined += kTickerSeparator;
    joined += alone;
  }
  const std::string line = BuildText(entries, tags, tick, clock);
  Require(line == joined, "the ticker line joins the texts the entries show alone");
  Require(TextAsUtf8(line) == line, "the ticker line is UTF-8");
}

}  // namespace
}  // namespace kestrel

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Dates are local time; one zone keeps a finding reproducible.
  setenv("TZ", "UTC", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<TickerEntry> entries = ParseTickerFile(bytes);

  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                              std::count(bytes.begin(), bytes.end(), '\r') + 1);
  Require(entries.size() * 5 <= lines, "every entry takes five lines of the file");
  for (const TickerEntry& entry : entries) {
    Require(IsOneLine(entry.tag), "a tag is one line of the file");
    Require(IsOneLine(entry.text), "a text is one line of the file");
    Require(TextAsUtf8(entry.text) == entry.text, "a text is UTF-8");
  }
  if (entries.size() > kEntriesLooked) entries.resize(kEntriesLooked);

  std::vector<std::string> tags;
  for (const TickerEntry& entry : entries) tags.push_back(entry.tag);
  SetClock clock;
  std::vector<std::time_t> presents = {0, 1591012800};  // 1970, and 2020-06-01 12:00
  for (const TickerEntry& entry : entries) {
    for (const std::tm& record : {entry.start, entry.end}) {
      if (const std::optional<std::time_t> t = clock.ToTime(record)) presents.push_back(*t);
    }
  }
  for (const std::time_t present : presents) {
    clock.now = present;
    Require(BuildText(entries, {}, 0, clock).empty(), "no tag, no line");
    Require(BuildText(entries, tags, std::numeric_limits<std::int64_t>::max(), clock).empty(),
            "every entry's time runs out");
    RequireLineOfParts(entries, tags, 0, clock);
    for (const TickerEntry& entry : entries) {
      RequireLineOfParts(entries, tags, std::int64_t{entry.duration} - 1, clock);
      // Only the first tag: entries under other tags drop out.
      RequireLineOfParts(entries, {tags.front()}, std::int64_t{entry.duration}, clock);
    }
  }
  return 0;
}
