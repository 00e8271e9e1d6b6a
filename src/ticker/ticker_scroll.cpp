/*
 * Builds the text of one scroll frame and moves the caller's index on.
 */
#include "ticker/ticker_scroll.h"

#include "ticker/ticker_text.h"

namespace kestrel {

std::u32string NextFrame(const std::u32string& line, std::size_t fit, std::size_t& scrollIndex) {
  if (fit >= line.size()) return line;
  if (scrollIndex >= line.size()) scrollIndex = 0;
  std::u32string tail = line.substr(scrollIndex);
  // With 10 characters, fit 4 and index 8, the frame holds 2 + 5 + 10 characters.
  if (tail.size() < fit) {
    for (const char* c = kTickerSeparator; *c != '\0'; ++c) tail += static_cast<char32_t>(*c);
    tail += line;
  }
  if (++scrollIndex == line.size()) scrollIndex = 0;
  return tail;
}

}  // namespace kestrel
