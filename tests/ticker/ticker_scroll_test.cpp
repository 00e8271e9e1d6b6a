/*
 * Checks three small steps behind the ticker: scrolling a line, splitting a colour number into
 * red, green and blue, and choosing the address the text comes from. NextFrame returns the text of
 * one frame and moves the index it gets by reference, so a test scrolls by calling it again with
 * the same variable.
 */
#include "ticker/ticker_scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/settings/temp_dir.h"
#include "ticker/colour_value.h"
#include "ticker/ticker_address.h"

namespace kestrel {
namespace {

// Cuts each character down to one char, so it suits ASCII lines only; the test with wider
// characters compares the char32_t text directly.
std::string Narrow(const std::u32string& text) {
  return std::string(text.begin(), text.end());
}

TEST(NextFrameTest, LongLineScrollsAndWraps) {
  const std::u32string line = U"ABCDEFGHIJ";
  const std::vector<std::string> expect = {
      "ABCDEFGHIJ",         "BCDEFGHIJ",        "CDEFGHIJ", "DEFGHIJ", "EFGHIJ", "FGHIJ", "GHIJ",
      "HIJ ... ABCDEFGHIJ",  // the tail is shorter than the 4 that fit
      "IJ ... ABCDEFGHIJ",  "J ... ABCDEFGHIJ",
      "ABCDEFGHIJ",  // round again
      "BCDEFGHIJ",
  };
  std::size_t index = 0;
  for (std::size_t k = 0; k < expect.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Narrow(NextFrame(line, 4, index)), expect[k]);
  }
  // Twelve calls over ten characters: the index wraps to 0 once and ends at 12 - 10 = 2.
  EXPECT_EQ(index, 2u);
}

TEST(NextFrameTest, Cases) {
  struct Case {
    const char* name;
    std::u32string line;
    std::size_t fit;
    std::size_t index;
    std::string expectFrame;
    std::size_t expectIndex;
  };
  // With fit 0 even a short line scrolls, but no tail is shorter than 0, so the separator never
  // joins in: index 1 of ABC gives BC and moves to 2.
  const Case cases[] = {
      {"fits exactly: still, index untouched", U"ABCD", 4, 3, "ABCD", 3},
      {"fits with room: still", U"AB", 10, 0, "AB", 0},
      {"empty line", U"", 0, 0, "", 0},
      {"index beyond a shorter line restarts", U"ABCDEF", 2, 9, "ABCDEF", 1},
      {"index at the length restarts", U"ABCDEF", 2, 6, "ABCDEF", 1},
      {"last character wraps to 0", U"ABCDEF", 2, 5, "F ... ABCDEF", 0},
      {"nothing fits: still one character a frame, no wrap", U"ABC", 0, 1, "BC", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t index = c.index;
    const std::u32string frame = NextFrame(c.line, c.fit, index);
    EXPECT_EQ(Narrow(frame), c.expectFrame);
    EXPECT_EQ(index, c.expectIndex);
  }
}

TEST(NextFrameTest, CountsCharactersNotBytes) {
  // Index 2 is the third code point, four bytes long in UTF-8. Two code points remain and two fit,
  // so the frame does not wrap.
  std::size_t index = 2;
  EXPECT_EQ(NextFrame(U"\u00e9\u20ac\U0001F3B0x", 2, index), U"\U0001F3B0x");
  EXPECT_EQ(index, 3u);
}

TEST(ColourValueTest, RedInTheLowByte) {
  struct Case {
    const char* name;
    std::uint32_t value;
    Rgb expect;
  };
  const Case cases[] = {
      {"red", 0x0000FF, {255, 0, 0}},
      {"white", 0xFFFFFF, {255, 255, 255}},
      {"blue", 0xFF0000, {0, 0, 255}},
      {"mixed", 0x00123456, {0x56, 0x34, 0x12}},
      {"high byte ignored", 0xAB00FF00, {0, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RgbOfColourValue(c.value), c.expect);
  }
}

TEST(TickerAddressTest, VariableOverridesTheMakersAddress) {
  struct Case {
    const char* name;
    const char* variable;  // nullptr: unset
    std::string expect;
  };
  // A variable that is set but empty counts as unset.
  const Case cases[] = {
      {"unset", nullptr, "https://www.plumkinslots.example/tickertext/ticker.txt"},
      {"empty", "", "https://www.plumkinslots.example/tickertext/ticker.txt"},
      {"set", "https://mirror.example/news.txt", "https://mirror.example/news.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedEnv env(kTickerUrlVariable, c.variable);
    EXPECT_EQ(TickerAddress(), c.expect);
  }
}

}  // namespace
}  // namespace kestrel
