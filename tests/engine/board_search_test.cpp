/*
 * Checks SearchBoard and BoardsDiffer on small boards written as strings of letters. Board
 * computes each cell's position from its index and CellPoint computes the same position, so a test
 * can name the expected odd cell by index alone; the two formulas must change together. A move
 * here is a triple in one row with two equal symbols and an odd one, where the cell above the odd
 * one holds the symbol of the pair.
 */
#include "engine/board_search.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrel {
namespace {

// A board from one letter per cell, rows of five; cell k sits at (10k, 100 + k).
BoardList Board(const std::string& symbols) {
  BoardList board;
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    const auto i = static_cast<std::int32_t>(k);
    board.emplace_back(symbols[k], 10 * i, 100 + i);
  }
  return board;
}

Point CellPoint(std::int32_t k) {
  return {10 * k, 100 + k};
}

// Cells have a y of 100 or more, so this point cannot be mistaken for one of theirs.
constexpr Point kMovePoint{511, 16};

TEST(SearchBoard, FindsTheOddCellOrNothing) {
  struct Case {
    const char* name;
    std::string board;
    std::int32_t oddCell;  // -1: no move
  };
  // In the first left pattern, cells 5..7 are B A A and cell 0, above the B, is A, so the odd cell
  // is 5. In the row-spanning case, cells 8..10 are T T K with T above the K: it would match if
  // triples ran on across rows.
  const Case cases[] = {
      {"empty board", "", -1},
      {"one row only: no previous row to match", "AABAA", -1},
      {"ten cells: left pattern in triple 5..7",
       "ACDEF"
       "BAACD",
       5},
      {"middle pattern",
       "ZAZZZ"
       "AZAQQ",
       6},
      {"right pattern in a short last row",
       "QQAWW"
       "AAB",
       7},
      {"left pattern in the rightmost triple",
       "QQAZZ"
       "QQBAA",
       7},
      {"a row of two cells holds no triple",
       "ABCDE"
       "AB",
       -1},
      {"a triple never spans two rows",
       "abcde"
       "TuvTT"
       "K",
       -1},
      {"the odd cell must differ",
       "AAAAA"
       "AAAAA",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardSearchResult result = SearchBoard(Board(c.board), kMovePoint);
    // Without a move the first point is empty too, although a move point was passed in.
    if (c.oddCell < 0) {
      EXPECT_EQ(result.first, kNoPoint);
      EXPECT_FALSE(result.second.has_value());
    } else {
      EXPECT_EQ(result.first, kMovePoint);
      ASSERT_TRUE(result.second.has_value());
      EXPECT_EQ(*result.second, CellPoint(c.oddCell));
    }
  }
}

TEST(SearchBoard, RightmostTripleOfARowWins) {
  // Alone, triple 5..7 holds a left-pattern match (odd cell 5); with cell 9
  // changed, triple 7..9 holds a right-pattern match too, and wins.
  EXPECT_EQ(SearchBoard(Board("AQQQA"
                              "BAAAA"),
                        kMovePoint)
                .second,
            CellPoint(5));
  // Cells 7..9 are now A A C, and cell 4 above the C is A.
  EXPECT_EQ(SearchBoard(Board("AQQQA"
                              "BAAAC"),
                        kMovePoint)
                .second,
            CellPoint(9));
}

TEST(SearchBoard, LaterRowWins) {
  // Row 1 matches alone (odd cell 5); with row 2 added, its match (odd cell 12) wins.
  EXPECT_EQ(SearchBoard(Board("AQQQQ"
                              "BAAWW"),
                        kMovePoint)
                .second,
            CellPoint(5));
  // Cells 12..14 are D A A, under the A of cell 7.
  EXPECT_EQ(SearchBoard(Board("AQQQQ"
                              "BAAWW"
                              "XYDAA"),
                        kMovePoint)
                .second,
            CellPoint(12));
}

TEST(SearchBoard, NoMovePointKeepsTheFirstHintEmpty) {
  const BoardSearchResult result = SearchBoard(Board("ACDEF"
                                                     "BAACD"),
                                               kNoPoint);
  EXPECT_EQ(result.first, kNoPoint);
  ASSERT_TRUE(result.second.has_value());
  EXPECT_EQ(*result.second, CellPoint(5));
}

TEST(BoardsDiffer, ComparesLengthAndEveryField) {
  // Each altered copy changes one field of one cell, so a comparison that skips that field fails
  // on its own line.
  const BoardList base = Board("AB");
  BoardList otherSymbol = base;
  otherSymbol[1].symbol = 'C';
  BoardList otherX = base;
  otherX[0].x += 1;
  BoardList otherY = base;
  otherY[1].y -= 1;
  EXPECT_FALSE(BoardsDiffer({}, {}));
  EXPECT_FALSE(BoardsDiffer(base, Board("AB")));
  EXPECT_TRUE(BoardsDiffer(base, Board("ABA")));
  EXPECT_TRUE(BoardsDiffer(base, {}));
  EXPECT_TRUE(BoardsDiffer(base, otherSymbol));
  EXPECT_TRUE(BoardsDiffer(base, otherX));
  EXPECT_TRUE(BoardsDiffer(base, otherY));
}

}  // namespace
}  // namespace kestrel
