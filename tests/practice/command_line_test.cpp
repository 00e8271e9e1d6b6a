// kestrel-practice's command line.

#include "practice/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "practice/game_frame.h"
#include "practice/layout.h"
#include "recog/bmp_reader.h"

namespace kestrel::practice {
namespace {

// Lets a test write its arguments as a braced list. The views do not own their text, so the
// strings behind them must live at least as long as the call.
ParsedCommand Parse(std::vector<std::string_view> args) {
  return ParsePracticeCommand(args);
}

TEST(CommandLine, ReadsARenderCommand) {
  // Values are chosen to differ from the defaults where the other tests show them, such as a width
  // of 1000 against 1280 and 3 picks against 0. An option that was accepted but never stored would
  // therefore be noticed.
  const ParsedCommand parsed =
      Parse({"render",         "8",       "--out",      "a.bmp",  "--coins",      "1234",
             "--bet",          "500",     "--width",    "1000",   "--height",     "700",
             "--origin",       "300,400", "--picks",    "3",      "--bucket",     "on",
             "--out-of-coins", "on",      "--red-mark", "on",     "--rank-place", "left",
             "--frame",        "2",       "--pick-at",  "10,-20", "--play-again", "far",
             "--win",          "75",      "--rank",     "12"});
  ASSERT_TRUE(parsed.command.has_value()) << parsed.error;
  const PracticeCommand& c = *parsed.command;
  EXPECT_EQ(c.kind, PracticeCommand::Kind::kRender);
  EXPECT_EQ(c.out, "a.bmp");
  const TableState& s = c.state;
  EXPECT_EQ(s.screenMode, 8);
  EXPECT_EQ(s.coins, 1234);
  EXPECT_EQ(s.bet, 500);
  EXPECT_EQ(s.windowWidth, 1000);
  EXPECT_EQ(s.windowHeight, 700);
  EXPECT_EQ(s.origin, (Point{300, 400}));
  EXPECT_EQ(s.picks, 3);
  EXPECT_TRUE(s.bucket && s.outOfCoins && s.redMark);
  EXPECT_EQ(s.rankPlace, RankPlace::kLeft);
  EXPECT_EQ(s.frame, 2);
  // One --pick-at gives a list of one point, and its coordinates may be negative, unlike the
  // number of coins.
  EXPECT_EQ(s.pickPlaces, (std::vector<Point>{{10, -20}}));
  EXPECT_EQ(s.playAgain, PlayAgainLayout::kFar);
  EXPECT_EQ(s.win, 75);
  EXPECT_EQ(s.rank, 12);
}

TEST(CommandLine, DefaultsFitEverythingIntoTheWindow) {
  // What each screen is read by, relative to its origin.
  const std::vector<Rect> play = {kPickAreaOffset, kBucketOffset, kOutOfCoinsOffset,
                                  kMinusOffset,    kPlusOffset,   kSpinOffset,
                                  kBetOffset,      kCoinsOffset,  kRedMarkOffset};
  // Indexed by screen mode, so the first entry is only a placeholder for mode 0, which is no
  // screen. An empty entry means that no rectangle is checked for that mode. A new last mode needs
  // a row here, or the lookup below would run past the end.
  const std::vector<std::vector<Rect>> looked = {
      {},
      {kButton1Offset},
      {kChoiceDisplayOffset},
      {kButton3Offset, kButton7Offset},
      {},
      {},
      {},
      {kPickAreaOffset},
      play,
      {kButton15Offset},
      {kButton0Offset},
      {kButton14Offset, kRankProbeOffset, kRankBadgeLeftOffset, kRankBadgeRightOffset}};
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    SCOPED_TRACE(mode);
    const std::string text = std::to_string(mode);
    const ParsedCommand parsed = Parse({"render", text, "--out", "x.bmp"});
    ASSERT_TRUE(parsed.command.has_value());
    const TableState& s = parsed.command->state;
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.windowHeight, 900);
    EXPECT_EQ(s.picks, mode == kPickScreen ? 5 : 0);
    // Rect includes its right and bottom edges, hence the minus one: a width of 1280 gives columns
    // 0 to 1279. Two opposite corners inside the window are then enough to prove that a whole
    // rectangle is inside.
    const Rect window{0, 0, s.windowWidth - 1, s.windowHeight - 1};
    const Point origin = OriginOf(s);
    for (const Rect& offset : looked[static_cast<std::size_t>(mode)]) {
      const Rect r = At(origin, offset);
      EXPECT_TRUE(window.Contains({r.left, r.top}) && window.Contains({r.right, r.bottom}))
          << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    }
    EXPECT_TRUE(window.Contains(At(origin, kMovePointOffset)));
    const Rect frame = FrameOf(s);
    EXPECT_TRUE(window.Contains({frame.left, frame.top}) &&
                window.Contains({frame.right, frame.bottom}));
  }
}

TEST(CommandLine, ReadsGlyphsAndHelp) {
  const ParsedCommand glyphs = Parse({"glyphs", "2004", "--out", "g.bmp"});
  ASSERT_TRUE(glyphs.command.has_value());
  EXPECT_EQ(glyphs.command->kind, PracticeCommand::Kind::kGlyphs);
  EXPECT_EQ(glyphs.command->glyphSet, GlyphSet::kBet);
  EXPECT_EQ(Parse({"glyphs", "rank", "--out", "g.bmp"}).command->glyphSet, GlyphSet::kRank);
  // Help wins over the rest of the command: "render 8 -h" is accepted although it lacks the --out
  // that a render otherwise needs.
  for (auto args : {std::vector<std::string_view>{"--help"}, {"render", "8", "-h"}}) {
    const ParsedCommand help = Parse(args);
    ASSERT_TRUE(help.command.has_value());
    EXPECT_EQ(help.command->kind, PracticeCommand::Kind::kHelp);
  }
  const ParsedCommand exported = Parse({"export", "build/web"});
  ASSERT_TRUE(exported.command.has_value()) << exported.error;
  EXPECT_EQ(exported.command->kind, PracticeCommand::Kind::kExport);
  EXPECT_EQ(exported.command->out, "build/web");
  const std::string usage = PracticeUsage();
  for (const char* word :
       {"render MODE", "--origin", "--rank-place", "11  rank up", "glyphs", "export DIR"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

TEST(CommandLine, RefusesBadInputWithOneLine) {
  struct Case {
    std::vector<std::string_view> args;
    const char* mentions;
  };
  // Each row pairs a command with a fragment its message must contain, so the full wording can
  // change without breaking the test. Numbers must be numeric to their last character, which
  // refuses "12x", and a pair takes exactly two, which refuses both "300" and "3,4,5". Frame 3 is
  // refused while the test above accepts 2.
  const Case cases[] = {
      {{}, "no command"},
      {{"paint", "8"}, "unknown command"},
      {{"render"}, "screen mode"},
      {{"render", "12", "--out", "a.bmp"}, "bad screen mode '12'"},
      {{"render", "0", "--out", "a.bmp"}, "bad screen mode"},
      {{"render", "eight", "--out", "a.bmp"}, "bad screen mode"},
      {{"render", "8"}, "--out"},
      {{"render", "8", "--out"}, "needs a value"},
      {{"render", "8", "--out", "a.bmp", "--coins", "-5"}, "--coins"},
      {{"render", "8", "--out", "a.bmp", "--bet", "12x"}, "--bet"},
      {{"render", "8", "--out", "a.bmp", "--width", "0"}, "--width"},
      {{"render", "8", "--out", "a.bmp", "--origin", "300"}, "X,Y"},
      {{"render", "8", "--out", "a.bmp", "--origin", "3,4,5"}, "X,Y"},
      {{"render", "8", "--out", "a.bmp", "--bucket", "yes"}, "on or off"},
      {{"render", "8", "--out", "a.bmp", "--rank-place", "middle"}, "right or left"},
      {{"render", "8", "--out", "a.bmp", "--frame", "3"}, "--frame"},
      {{"render", "8", "--out", "a.bmp", "--colour", "red"}, "unknown option --colour"},
      {{"glyphs", "2002", "--out", "g.bmp"}, "bad glyph set"},
      {{"glyphs", "2004", "--out", "g.bmp", "--coins", "5"}, "only --out"},
      {{"export"}, "one folder"},
      {{"export", "a", "b"}, "one folder"},
      {{"export", "--out"}, "bad folder"},
  };
  for (const Case& c : cases) {
    const ParsedCommand parsed = Parse(c.args);
    SCOPED_TRACE(c.mentions);
    EXPECT_FALSE(parsed.command.has_value());
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    // The message carries no line break of its own, so that the tool can print it as the single
    // line which the tool tests count.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

// Runs the tool; its exit status, and what it printed on stderr.
int RunTool(const std::string& arguments, std::string& errors) {
  // Appended piece by piece: GCC 12 misreads the chain of temporaries as an
  // overflow when the standard library comes precompiled.
  std::string command = KESTREL_PRACTICE_TOOL;
  // The order of the redirections matters. Standard error is first pointed at the pipe, and only
  // then is standard output discarded; the other way round, both would be discarded and errors
  // would stay empty.
  command.append(" ").append(arguments).append(" 2>&1 >/dev/null");
  // popen hands the command to the shell, which splits it at spaces, so a path within the
  // arguments must not contain any.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  errors.clear();
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) errors += buffer;
  const int status = pclose(pipe);
  // An exit status lies between 0 and 255, so -1 cannot be mistaken for one. It stands for a tool
  // that did not exit normally, for instance one ended by a signal, and above for a pipe that
  // could not be opened.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLineTool, ExitsWithTwoAndOneLineOnBadInput) {
  // The empty string runs the tool with no arguments at all. Status 2 is kept for a bad command
  // line; a correct command whose work fails gives 1, as the export test shows.
  for (const char* args :
       {"render 12 --out x.bmp", "render 8 --bucket maybe --out x.bmp", "", "render 8 --out"}) {
    SCOPED_TRACE(args);
    std::string errors;
    EXPECT_EQ(RunTool(args, errors), 2);
    // rfind with position 0 can only match at the start, so this is a test for the prefix.
    EXPECT_EQ(errors.rfind("kestrel-practice: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

TEST(CommandLineTool, WritesTheScreenAndTheHelp) {
  // The process id in the name keeps test processes that run at the same time from writing to the
  // same file.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("practice_" + std::to_string(getpid()) + ".bmp");
  std::string errors;
  ASSERT_EQ(RunTool("render 8 --width 900 --height 700 --out " + out.string(), errors), 0)
      << errors;
  const BmpResult picture = ReadBmpFile(out);
  // Removed before the assertion, which would leave the test early and the file behind. The
  // picture is already in memory by then.
  std::filesystem::remove(out);
  ASSERT_TRUE(picture.Ok()) << picture.error;
  EXPECT_EQ(picture.bitmap.width, 900);
  EXPECT_EQ(picture.bitmap.height, 700);
  // Standard output is discarded by RunTool, so empty errors together with status 0 mean that
  // asking for help is not treated as a mistake.
  EXPECT_EQ(RunTool("--help", errors), 0);
  EXPECT_TRUE(errors.empty()) << errors;
}

TEST(CommandLineTool, ExportsThePagesSprites) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("practice_web_" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left, so that the files found below
  // come from this run.
  std::filesystem::remove_all(folder);
  std::string errors;
  ASSERT_EQ(RunTool("export " + folder.string(), errors), 0) << errors;
  EXPECT_TRUE(std::filesystem::exists(folder / "sprites.js"));
  // The play screen's background is the frame with its state left out.
  const BmpResult play = ReadBmpFile(folder / "sprites" / "screen-8.bmp");
  ASSERT_TRUE(play.Ok()) << play.error;
  GameFrameOptions blank;
  blank.writeTexts = false;
  TableState state = DefaultTableState(kPlayScreen);
  // Compares the raw pixel bytes, so the picture read from the file must match the rendered one in
  // depth and row layout as well as in colour.
  EXPECT_EQ(play.bitmap.pixels, RenderGameFrame(state, blank).picture.pixels);
  std::filesystem::remove_all(folder);
  // A folder that cannot be made: one line, status 1.
  const std::filesystem::path blocker = folder.string() + "-file";
  // The temporary stream closes at the end of this statement, so the file is in place before the
  // tool starts. A regular file where a folder is wanted makes the export fail.
  std::ofstream(blocker) << "in the way";
  EXPECT_EQ(RunTool("export " + blocker.string(), errors), 1);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace kestrel::practice
