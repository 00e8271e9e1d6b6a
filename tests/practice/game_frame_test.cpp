// The game frame on its own, and the texts the game writes from its state.

#include "practice/game_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "practice/canvas.h"
#include "practice/layout.h"
#include "practice/render.h"
#include "tests/practice/screens_to_look_at.h"

namespace kestrel::practice {
namespace {

// Compares colours and not raw bytes, so a difference in depth, row padding or the unused byte of
// a pixel does not count.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (std::int32_t y = 0; y < a.height; ++y) {
    for (std::int32_t x = 0; x < a.width; ++x) {
      if (a.Colour(x, y) != b.Colour(x, y)) return false;
    }
  }
  return true;
}

TEST(GameFrame, IsWhatTheWindowShowsInsideTheFrame) {
  for (const Screen& screen : AllScreens()) {
    SCOPED_TRACE(screen.name);
    const Bitmap window = RenderScreen(screen.state);
    const GameFrame frame = RenderGameFrame(screen.state);
    ASSERT_EQ(frame.picture.width, kFrameWidth);
    ASSERT_EQ(frame.picture.height, kFrameHeight);
    // The window clips a frame pushed partly outside it.
    const Rect f = FrameOf(screen.state);
    bool same = true;
    // Both loops stop at the first difference, which gives one failure per screen instead of one
    // per pixel. Frame pixel (x, y) lies in the window at the frame's corner plus (x, y), and
    // pixels that fall outside the window have nothing to be compared with.
    for (std::int32_t y = 0; y < kFrameHeight && same; ++y) {
      for (std::int32_t x = 0; x < kFrameWidth && same; ++x) {
        const std::int32_t wx = f.left + x, wy = f.top + y;
        if (wx < 0 || wy < 0 || wx >= window.width || wy >= window.height) continue;
        same = window.Colour(wx, wy) == frame.picture.Colour(x, y);
      }
    }
    EXPECT_TRUE(same);
  }
}

TEST(GameFrame, IsEmptyForAModeThatIsNoScreen) {
  // 0 and 12 lie directly beside the valid modes 1 to 11. The renderer must answer with an empty
  // frame and no texts instead of failing.
  for (std::int32_t mode : {0, 12, -1}) {
    TableState state;
    state.screenMode = mode;
    const GameFrame frame = RenderGameFrame(state);
    EXPECT_TRUE(frame.picture.Empty()) << mode;
    EXPECT_TRUE(frame.texts.empty()) << mode;
  }
}

TEST(GameFrame, ListsThePlayScreensTextsWhereTheReaderLooks) {
  const TableState state = DefaultTableState(kPlayScreen);
  const GameFrame frame = RenderGameFrame(state);
  // The origin is taken within the frame, because the text boxes are in frame coordinates and not
  // in those of the window.
  const Point origin = OriginInFrame(state);
  struct Case {
    const char* name;
    TextField field;
    GlyphSet set;
    std::string text;
    std::optional<Rect> box;  // where the reader reads it, when it does
  };
  const Case cases[] = {
      {"badge", TextField::kBadgeRank, GlyphSet::kRank, "Rank 7", std::nullopt},
      {"coins", TextField::kCoins, GlyphSet::kCoins, "25000", At(origin, kCoinsOffset)},
      {"bet", TextField::kBet, GlyphSet::kBet, "200", At(origin, kBetOffset)},
      {"win", TextField::kWin, GlyphSet::kDarkDigits, "0", std::nullopt},
  };
  // Equal counts together with a match for each field below mean that the frame lists these four
  // texts and no others. The order of the list is left open.
  ASSERT_EQ(frame.texts.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto it = std::find_if(frame.texts.begin(), frame.texts.end(),
                                 [&](const TextArea& t) { return t.field == c.field; });
    ASSERT_NE(it, frame.texts.end());
    EXPECT_EQ(it->set, c.set);
    EXPECT_EQ(TextOf(state, *it), c.text);
    if (c.box) {
      EXPECT_EQ(it->box, *c.box);
    }
  }
}

TEST(GameFrame, WithoutTextsFillsTheBoxesWithPaperOnly) {
  TableState state = DefaultTableState(kPlayScreen);
  state.coins = 888888;
  state.bet = 3000;
  GameFrameOptions blank;
  blank.writeTexts = false;
  const GameFrame frame = RenderGameFrame(state, blank);
  const GameFrame written = RenderGameFrame(state);
  // The list of texts does not depend on whether they are written, so a caller can take the blank
  // picture and fill in the boxes itself.
  EXPECT_EQ(frame.texts, written.texts);
  for (const TextArea& area : frame.texts) {
    SCOPED_TRACE(TextOf(state, area));
    // An area without fillPaper is not filled with one flat colour, so there is nothing uniform to
    // count in it.
    if (!area.fillPaper) continue;
    const std::uint32_t paper = ReadingOf(area.set).paperColour;
    std::int32_t off = 0;
    // The box includes its right and bottom edges, hence the <= in both loops. Each pixel that
    // differs from the paper adds one to off.
    for (std::int32_t y = area.box.top; y <= area.box.bottom; ++y) {
      for (std::int32_t x = area.box.left; x <= area.box.right; ++x) {
        off += frame.picture.Colour(x, y) != paper;
      }
    }
    EXPECT_EQ(off, 0);
  }
  // Writing the texts back over the blank frame gives the written one.
  Bitmap rewritten = frame.picture;
  for (const TextArea& area : frame.texts) {
    WriteText(rewritten, area.box, area.top, area.set, TextOf(state, area), area.fillPaper);
  }
  EXPECT_TRUE(SamePixels(rewritten, written.picture));
  // Guards against an option that is ignored: if the blank frame already held the texts, the
  // comparison above would pass without proving anything.
  EXPECT_FALSE(SamePixels(frame.picture, written.picture));
}

TEST(FieldText, PrintsWhatTheGameShows) {
  struct Case {
    const char* name;
    TextField field;
    std::int64_t coins;
    std::int32_t value;  // bet, win or rank
    std::string expect;
  };
  // Numbers below zero are shown as 0, except the badge's rank, which is printed as it is. The
  // large coin value does not fit into 32 bits and shows that coins are kept in 64. FieldText
  // gives only the number; the word in "Rank 7" is added by TextOf.
  const Case cases[] = {
      {"coins", TextField::kCoins, 1234567890123, 0, "1234567890123"},
      {"coins below zero", TextField::kCoins, -5, 0, "0"},
      {"bet", TextField::kBet, 0, 2500, "2500"},
      {"bet below zero", TextField::kBet, 0, -1, "0"},
      {"win", TextField::kWin, 0, 40, "40"},
      {"badge rank as it is", TextField::kBadgeRank, 0, -3, "-3"},
      {"rank", TextField::kRank, 0, 12, "12"},
      {"rank below zero", TextField::kRank, 0, -3, "0"},
      {"next rank", TextField::kNextRank, 0, 12, "13"},
      {"points", TextField::kPoints, 0, 7, "12700"},
      {"goal", TextField::kGoal, 0, 7, "16000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableState state;
    state.coins = c.coins;
    // All three fields get the same value, so a row needs only one number; expect then depends on
    // which field is asked for.
    state.bet = state.win = state.rank = c.value;
    EXPECT_EQ(FieldText(state, c.field), c.expect);
  }
}

}  // namespace
}  // namespace kestrel::practice
