// The program's own small rules: its command line and its size on screens
// with more dots per inch.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/window_size.h"

namespace kestrel {
namespace {

// When error is set, the test stops after comparing it, so the other expectations in that row are
// not looked at.
struct ArgsCase {
  // The arguments without the program's name. A leading name would be refused as an unknown
  // argument, just as "game.log" is.
  std::vector<std::string_view> line;
  bool help;
  bool version;
  const char* logFile;  // nullptr: no log
  const char* error;    // nullptr: understood
};

class CommandLine : public testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLine, ParsesOrNamesTheFault) {
  const ArgsCase& c = GetParam();
  const ParsedArgs parsed = ParseProgramArgs(c.line);
  if (c.error != nullptr) {
    EXPECT_EQ(parsed.error, c.error);
    return;
  }
  // An empty error is how the parser reports success.
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.args.help, c.help);
  EXPECT_EQ(parsed.args.version, c.version);
  if (c.logFile == nullptr) {
    EXPECT_FALSE(parsed.args.logFile.has_value());
  } else {
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.args.logFile.has_value());
    EXPECT_EQ(*parsed.args.logFile, c.logFile);
  }
}

// The two-word form takes the next word whatever it looks like, and a missing or empty word is a
// missing file name. The one-word form keeps spaces in the name, but with nothing after the equals
// sign it is reported as an unknown argument instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(ArgsCase{{}, false, false, nullptr, nullptr},
                    ArgsCase{{"--help"}, true, false, nullptr, nullptr},
                    ArgsCase{{"-h"}, true, false, nullptr, nullptr},
                    ArgsCase{{"--version"}, false, true, nullptr, nullptr},
                    ArgsCase{{"--log", "k.log"}, false, false, "k.log", nullptr},
                    ArgsCase{{"--log=/tmp/a b.log"}, false, false, "/tmp/a b.log", nullptr},
                    ArgsCase{{"--log", "k.log", "--version"}, false, true, "k.log", nullptr},
                    // A file name that looks like an option is still the file.
                    ArgsCase{{"--log", "--help"}, false, false, "--help", nullptr},
                    ArgsCase{{"--log"}, false, false, nullptr, "--log needs a file name"},
                    ArgsCase{{"--log", ""}, false, false, nullptr, "--log needs a file name"},
                    ArgsCase{{"--log="}, false, false, nullptr, "unknown argument '--log='"},
                    ArgsCase{{"--verbose"}, false, false, nullptr, "unknown argument '--verbose'"},
                    ArgsCase{{"game.log"}, false, false, nullptr, "unknown argument 'game.log'"}));

// A plain test may share the suite's name, because the parameterised cases run under the name
// Cases/CommandLine. The list includes the environment variable, so the help text has to mention
// that as well as the options.
TEST(CommandLine, HelpNamesEveryOption) {
  const std::string usage = ProgramUsage();
  for (const char* option : {"--log FILE", "--version", "--help", "KESTREL_CONFIG_DIR"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// In a row with width 0 the height is not checked; the function must then return no size at all.
struct SizeCase {
  std::int32_t dpiX;
  std::int32_t dpiY;
  std::int32_t width;  // 0: the skin's own size
  std::int32_t height;
};

class WindowSize : public testing::TestWithParam<SizeCase> {};

// The skin is 227 x 328.
TEST_P(WindowSize, GrowsWithTheDotsPerInch) {
  const SizeCase& c = GetParam();
  const std::optional<PixelSize> size = EnlargedWindowSize(c.dpiX, c.dpiY, {227, 328});
  if (c.width == 0) {
    EXPECT_FALSE(size.has_value());
    return;
  }
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, c.width);
  EXPECT_EQ(size->height, c.height);
}

// The size moves in steps and is not proportional: above 96 up to 120, up to 144, and up to 192,
// with the width at 233 in each. Each step is tested at both ends. For unequal counts, 96 and 98
// have the mean 97 and enlarge the window, while 96 and 97 give 96.5, which does not yet.
INSTANTIATE_TEST_SUITE_P(Cases, WindowSize,
                         testing::Values(SizeCase{72, 72, 0, 0}, SizeCase{96, 96, 0, 0},
                                         SizeCase{97, 97, 233, 387}, SizeCase{120, 120, 233, 387},
                                         SizeCase{121, 121, 233, 396}, SizeCase{144, 144, 233, 396},
                                         SizeCase{145, 145, 233, 455}, SizeCase{192, 192, 233, 455},
                                         // The mean of the two counts decides.
                                         SizeCase{96, 98, 233, 387}, SizeCase{96, 97, 0, 0}));

}  // namespace
}  // namespace kestrel
