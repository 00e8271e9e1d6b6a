#pragma once

// Every practice screen in every look, with the extras that change what it
// shows, and with origins on the window's middle lines.

#include <string>
#include <vector>

#include "practice/layout.h"
#include "practice/table_state.h"

namespace kestrel::practice {

struct Screen {
  std::string name;
  TableState state;
};

inline std::string NameOf(const TableState& s) {
  return "mode " + std::to_string(s.screenMode) + " frame " + std::to_string(s.frame);
}

// Every screen in every look, with the extras that change what it shows.
inline std::vector<Screen> AllScreens() {
  std::vector<Screen> screens;
  auto add = [&](const std::string& extra, TableState s) {
    screens.push_back({NameOf(s) + extra, std::move(s)});
  };
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    for (std::int32_t frame = 0; frame <= 2; ++frame) {
      TableState s = DefaultTableState(mode);
      s.frame = frame;
      add("", s);
    }
  }
  TableState play = DefaultTableState(kPlayScreen);
  play.bucket = play.outOfCoins = play.redMark = true;
  add(" bucket, out of coins, free spins", play);
  play.picks = 5;
  add(" with 5 pick markers", play);
  play.picks = 2;
  play.coins = 1234567890;
  play.bet = 3000;
  add(" with 2 pick markers, long balance", play);
  TableState rank = DefaultTableState(kRankScreen);
  rank.rankPlace = RankPlace::kLeft;
  rank.rank = 12;
  add(" badge left", rank);
  for (PlayAgainLayout layout : {PlayAgainLayout::kFar, PlayAgainLayout::kAlone}) {
    for (std::int32_t frame = 0; frame <= 2; ++frame) {
      TableState s = DefaultTableState(kPlayAgainScreen);
      s.playAgain = layout;
      s.frame = frame;
      add(layout == PlayAgainLayout::kFar ? " SHARE far" : " alone", s);
    }
  }
  // Origins on the window's middle lines: only a strip holds the image.
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    TableState s = DefaultTableState(mode);
    const Point usual = OriginOf(s);
    s.origin = Point{s.windowWidth / 2, usual.y};
    add(" on the vertical middle", s);
    s.origin = Point{usual.x, s.windowHeight / 2};
    add(" on the horizontal middle", s);
  }
  TableState small = DefaultTableState(kPlayScreen);
  small.windowWidth = 1024;
  small.windowHeight = 768;
  add(" in a 1024 x 768 window", small);
  return screens;
}

}  // namespace kestrel::practice
