/*
 * Runs the whole reader against a simulated desktop: a test draws a game page into the browser
 * window, calls ReadState until the wanted screen is recognised, then checks the returned string,
 * the button rectangles and the shared state. The string has one character per button slot, X
 * where that button is offered and a dot elsewhere. Time moves through a virtual clock, so waits
 * of hours are tested at once and to the millisecond. Tests drop the screen object when they need
 * one without memory of earlier reads, while the state object lives on and may need clearing or a
 * change of screen in between.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "recog/bmp_reader.h"
#include "tests/screen/digit_font.h"
#include "tests/screen/game_fixture.h"

namespace kestrel {
namespace {

using testing_game::DrawNumber;
using testing_game::GameFixture;

// A clock whose calendar seconds stand still, so every random draw reseeds
// the generator alike and consecutive draws mirror each other.
class FrozenCalendarClock : public VirtualClock {
 public:
  std::time_t CalendarSeconds() override { return 1800000000; }
};

// The defaults describe an ordinary play screen with the bucket showing, no out-of-coins sign and
// too few pick markers to count as a pick.
struct PlayScreen {
  std::int64_t bet = 300;
  std::int64_t coins = 5000;
  bool bucket = true;
  bool outOfCoins = false;
  int pickMarkers = 0;
};

class ReaderTest : public GameFixture {
 protected:
  ReaderTest() : glyphs_(testing_game::DigitGlyphTable()) {}

  // The glyph table is set on every call because a test may have dropped the screen, and a newly
  // made one needs the table before it can read numbers.
  GameScreen& Reader() {
    GameScreen& screen = Screen();
    screen.Recogniser().SetGlyphTable(glyphs_);
    return screen;
  }

  void DrawPlay(const PlayScreen& p) {
    ClearPage();
    Put(157, kOrigin);
    if (p.bucket) PutAt(224, At(-10, 396));
    PutAt(176, At(310, 410));
    if (p.outOfCoins) PutAt(215, At(305, 270));
    PutAt(213, At(268, 434));
    PutAt(211, At(269, 414));
    // The black box has to be painted before its number, or it would cover the digits.
    Fill({At(201, 416).x, At(201, 416).y, At(250, 441).x, At(250, 441).y}, 0x000000);
    DrawNumber(page_, At(204, 420), p.bet);
    Fill({At(79, 415).x, At(79, 415).y, At(156, 441).x, At(156, 441).y}, 0x000000);
    DrawNumber(page_, At(82, 420), p.coins);
    const Point picks[] = {At(100, 100), At(300, 150), At(500, 200), At(200, 300)};
    // There are only four places to put markers, so pickMarkers must not exceed 4.
    for (int i = 0; i < p.pickMarkers; ++i) Put(222, picks[i]);
    // DrawNumber is given only the page bitmap, not the window, so the finished page is handed
    // over here.
    desktop_.SetPixels(browser_, page_);
  }
  void DrawScreen(int image) {
    ClearPage();
    Put(image, kOrigin);
  }

  // Reads until the screen with that image's mode is recognised.
  StateString ReadUntil(std::int32_t mode) {
    // The window is searched in parts, pass by pass, so a newly drawn screen may need several
    // reads. At least one read is made even if the mode already matches, and after eight failures
    // the last string is returned with the test marked as failed.
    StateString s;
    for (int i = 0; i < 8; ++i) {
      s = Reader().ReadState();
      if (state_.screenMode == mode) return s;
    }
    ADD_FAILURE() << "screen mode " << mode << " not found";
    return s;
  }

  std::vector<std::int32_t> glyphs_;
};

TEST_F(ReaderTest, NumbersAreReadFromTheirRectangles) {
  struct Case {
    std::int64_t bet, coins;
  };
  const Case cases[] = {{300, 5000}, {0, 0}, {2500, 1234567890}, {200, 3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    DrawPlay({c.bet, c.coins});
    ReadUntil(kPlayScreen);
    EXPECT_EQ(Reader().ReadBet(), c.bet);
    EXPECT_EQ(Reader().ReadCoins(), c.coins);
  }
}

TEST_F(ReaderTest, NotFoundGivesDotsAndKeepsTheLists) {
  // Arbitrary entries stand in the lists so that a read which recognises nothing can be seen to
  // leave them alone; no page is drawn here.
  state_.choiceList = {{1, 2}};
  state_.chosenIndex = 0;
  state_.pickList = {{3, 4}};
  EXPECT_EQ(Reader().ReadState(), StateTemplate());
  EXPECT_EQ(state_.choiceList.size(), 1u);
  EXPECT_EQ(state_.chosenIndex, 0);
  EXPECT_EQ(state_.pickList.size(), 1u);
}

TEST_F(ReaderTest, PlayScreenOffersBucketThenSpin) {
  DrawPlay({});
  const StateString s = ReadUntil(kPlayScreen);
  EXPECT_EQ(s, "..X.........X.........");
  EXPECT_TRUE(state_.displayImage.Empty());
}

TEST_F(ReaderTest, AButtonMovedOffTheScreenIsNeitherSeenNorClicked) {
  // The snapshot is looked at up to the window's corners below.
  Screen().SetWholeWindowCapture(true);
  DrawPlay({});
  ASSERT_EQ(ReadUntil(kPlayScreen), "..X.........X.........");
  ASSERT_FALSE(Screen().Pixels().Snapshot().Empty());

  // The browser moves right until the screen's edge runs through the game,
  // at 800 pixels into the window: the bucket (from 510) still shows, the
  // spin button (from 830) is off the screen.
  constexpr std::int32_t kVisibleWidth = 800;
  // The left edge goes to 1920 - 800 = 1120, which leaves window columns 0 to 799 on the screen.
  // The size stays the same, so only visibility changes.
  desktop_.SetRect(browser_, {1920 - kVisibleWidth, kBrowserRect.top,
                              1920 - kVisibleWidth + kBrowserRect.Width(), kBrowserRect.bottom});
  const StateString s = Reader().ReadState();
  EXPECT_EQ(state_.screenMode, kPlayScreen);
  EXPECT_EQ(s, "..X...................") << "no spin button seen where nothing shows";
  const Bitmap& shot = Screen().Pixels().Snapshot();
  ASSERT_EQ(shot.width, kBrowserRect.Width()) << "the same buffer, captured again";
  // The reused buffer held the spin picture around this point after the earlier capture. The
  // hidden columns must be blanked on each capture, or the button would still be matched from old
  // pixels.
  const Point spin = At(310 + 16, 410 + 3);
  EXPECT_EQ(shot.Colour(spin.x, spin.y), 0u) << "off the screen reads black";
  EXPECT_EQ(shot.Colour(kVisibleWidth, 0), 0u);
  EXPECT_EQ(shot.Colour(shot.width - 1, shot.height - 1), 0u);
  EXPECT_NE(shot.Colour(kVisibleWidth - 1, 0), 0u) << "on the screen the page shows";

  // Even asked to, Kestrel clicks nothing off the screen; on it, it does.
  state_.autoPlay = true;
  // Drops what was recorded before, so that the list holds only the events PlayMoves causes.
  desktop_.ClearEvents();
  Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)});
  EXPECT_TRUE(desktop_.Events().empty()) << "no move, no press at the screen's edge";
  Screen().PlayMoves({MoveOf(ButtonSlot::kBucket)});
  int presses = 0;
  for (const SimDesktop::Event& e : desktop_.Events()) {
    // Only button-down events are counted, so a press and its release make one.
    if (e.kind == SimDesktop::Event::Kind::kButton && e.down) {
      ++presses;
      EXPECT_LT(e.at.x, 1920);
      EXPECT_EQ(e.window, browser_);
    }
  }
  EXPECT_EQ(presses, 1) << "the bucket, still on the screen, is pressed";
}

TEST_F(ReaderTest, StakeRule) {
  struct Case {
    const char* name;
    std::int32_t betChoice;
    bool lowerStakes;
    std::int64_t bet;
    bool sign;
    const char* positions456;  // characters at 4, 5, 6
  };
  // Position 4 shows the out-of-coins sign, 5 the button that lowers the bet and 6 the one that
  // raises it. A bet of 100 lies below every target that can be drawn, so the random row expects a
  // raise whatever the draw was.
  const Case cases[] = {
      {"fixed 500, bet 300: raise", 4, true, 300, false, "..X"},
      {"fixed 500, bet 800: lower", 4, true, 800, false, ".X."},
      {"fixed 500, bet 500: nothing", 4, true, 500, false, "..."},
      {"fixed 500, out of coins, bet 500: down to 200", 4, true, 500, true, "XX."},
      {"current, bet 300: left alone", 0, true, 300, false, "..."},
      {"current, out of coins, bet 300: down to 200", 0, true, 300, true, "XX."},
      {"current, out of coins, bet 200: nothing", 0, true, 200, true, "X.."},
      {"current, sign not looked for without lower stakes", 0, false, 300, true, "..."},
      {"fixed 3000, bet 0 (unreadable): raise", 11, true, 0, false, "..X"},
      {"random, bet 100: raise", 12, false, 100, false, "..X"},
      {"random, out of coins, bet 300: down to 200", 12, false, 300, true, "XX."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts with a new screen, so nothing the previous one remembered can influence the
    // decision.
    screen_.reset();
    options_.betChoice = c.betChoice;
    options_.lowerStakes = c.lowerStakes;
    DrawPlay({c.bet, 5000, false, c.sign});
    const StateString s = ReadUntil(kPlayScreen);
    EXPECT_EQ(s.substr(4, 3), c.positions456);
    EXPECT_TRUE(Offers(s, ButtonSlot::kSpin));
  }
}

TEST_F(ReaderTest, RandomStakeIsDrawnAtMostEveryTenSeconds) {
  // With the calendar frozen every draw mirrors the one before: targets
  // 200/300 and 500/400 alternate, so a bet of 350 flips between lower and
  // raise exactly when a new target is drawn.
  FrozenCalendarClock frozen;
  options_.betChoice = 12;
  // A screen of its own is needed here because the fixture's screen runs on the fixture's clock,
  // not on the frozen one.
  GameScreen screen(desktop_, frozen, state_, references_, {});
  screen.SetOptions(options_);
  screen.Recogniser().SetGlyphTable(glyphs_);
  // A draw r from 0 to 3 is followed by 3 - r, which pairs 200 with 500 and 300 with 400. The bet
  // of 350 lies between the two of either pair, so each new draw has to switch the button.
  DrawPlay({350, 5000, false});
  auto decision = [&] {
    StateString s;
    // The loop only runs until the play screen is first found. Later calls skip it and make the
    // single read below, so each decision reflects the time just set.
    for (int i = 0; i < 8 && state_.screenMode != kPlayScreen; ++i) s = screen.ReadState();
    s = screen.ReadState();
    return std::string{s[SlotIndex(ButtonSlot::kLowerBet)], s[SlotIndex(ButtonSlot::kRaiseBet)]};
  };
  const std::string first = decision();
  ASSERT_TRUE(first == "X." || first == ".X") << first;
  const std::string other = first == "X." ? ".X" : "X.";
  frozen.Advance(5000);
  EXPECT_EQ(decision(), first) << "5 s later: same target";
  frozen.Advance(5000);
  EXPECT_EQ(decision(), other) << "10 s later: a new draw";
  // The wait counts from the draw just made: 9999 ms is one short of it, and the next millisecond
  // makes a new draw due.
  frozen.Advance(9999);
  EXPECT_EQ(decision(), other);
  frozen.Advance(1);
  EXPECT_EQ(decision(), first);
}

TEST_F(ReaderTest, BucketWaitsFourHoursAfterARefillScreen) {
  DrawPlay({});
  EXPECT_TRUE(Offers(ReadUntil(kPlayScreen), ButtonSlot::kBucket))
      << "the first play screen looks for the bucket";
  // Recognising the refill screen starts the waiting time. The bucket stays drawn on the play page
  // afterwards, so its absence from the string comes from the wait alone.
  DrawScreen(217);
  ReadUntil(kRefillScreen);
  DrawPlay({});
  EXPECT_FALSE(Offers(ReadUntil(kPlayScreen), ButtonSlot::kBucket));
  // 14,490,000 ms are four hours and ninety seconds; the two steps test both sides of that limit.
  clock_.Advance(14490000 - 1);
  EXPECT_FALSE(Offers(Reader().ReadState(), ButtonSlot::kBucket));
  clock_.Advance(1);
  EXPECT_TRUE(Offers(Reader().ReadState(), ButtonSlot::kBucket));

  options_.refillBucket = false;
  EXPECT_FALSE(Offers(Reader().ReadState(), ButtonSlot::kBucket)) << "not wanted";
}

TEST_F(ReaderTest, RefillScreenButtons) {
  ClearPage();
  Put(217, kOrigin);
  PutAt(218, At(150, 260));
  PutAt(207, At(250, 310));
  state_.autoPlay = true;
  StateString s = ReadUntil(kRefillScreen);
  EXPECT_EQ(s.substr(3, 5), "X...X");
  // A button image is found by its centre, here 7 right and 12 down from its corner, and the
  // clickable rectangle is laid around that point at fixed distances.
  const Point first = {At(150, 260).x + 7, At(150, 260).y + 12};
  EXPECT_EQ(Screen().Button(ButtonSlot::kClaim),
            (Rect{first.x - 12, first.y - 12, first.x + 101, first.y + 12}));
  const Point second = {At(250, 310).x + 22, At(250, 310).y + 15};
  EXPECT_EQ(Screen().Button(ButtonSlot::kContinue),
            (Rect{second.x - 27, second.y - 15, second.x + 141, second.y + 14}));

  // Counted from the read above that offered the second button, 4999 ms is one short of the five
  // seconds.
  clock_.Advance(4999);
  EXPECT_FALSE(Offers(Reader().ReadState(), ButtonSlot::kContinue))
      << "while playing, at most every 5 s";
  clock_.Advance(1);
  EXPECT_TRUE(Offers(Reader().ReadState(), ButtonSlot::kContinue));
  state_.autoPlay = false;
  EXPECT_TRUE(Offers(Reader().ReadState(), ButtonSlot::kContinue))
      << "while hinting, at every read";

  // With refilling turned off, the refill screen offers neither button although both are still
  // drawn.
  options_.refillBucket = false;
  EXPECT_EQ(Reader().ReadState(), StateTemplate());
}

TEST_F(ReaderTest, ThreePickMarkersMakeAPick) {
  DrawPlay({300, 5000, true, false, 3});
  const StateString s = ReadUntil(kPlayScreen);
  EXPECT_EQ(s, StateTemplate());
  ASSERT_EQ(state_.pickList.size(), 3u);
  EXPECT_EQ(state_.pickList[0], At(100, 100)) << "top-most first";
  EXPECT_EQ(state_.displayRegion,
            (Rect{kOrigin.x - 5, kOrigin.y + 22, kOrigin.x + 690, kOrigin.y + 365}));
  // The region's corners are inclusive: 690 + 5 + 1 = 696 columns and 365 - 22 + 1 = 344 rows.
  EXPECT_EQ(state_.displayImage.width, 696);
  EXPECT_EQ(state_.displayImage.height, 344);

  // With one marker fewer the play screen is no longer a pick, and the list from the read before
  // has to be emptied.
  DrawPlay({300, 5000, true, false, 2});
  const StateString two = Reader().ReadState();
  EXPECT_TRUE(state_.pickList.empty());
  EXPECT_TRUE(Offers(two, ButtonSlot::kSpin)) << "two markers: the play screen's buttons count";
}

TEST_F(ReaderTest, LeavingAPickScreenKeepsThePickList) {
  ClearPage();
  Put(210, kOrigin);
  // On the pick screen itself two markers are enough to fill the list, unlike on the play screen,
  // where two do not count.
  Put(222, At(200, 200));
  Put(222, At(400, 250));
  ReadUntil(kPickScreen);
  EXPECT_EQ(state_.pickList.size(), 2u);
  EXPECT_EQ(state_.displayImage.width, 696);
  DrawScreen(209);
  EXPECT_EQ(ReadUntil(kSpinningScreen), StateTemplate());
  EXPECT_EQ(state_.pickList.size(), 2u);
}

TEST_F(ReaderTest, ChooseOneTakesTheChosenCreature) {
  FrozenCalendarClock frozen;
  struct Case {
    std::int32_t creature;
    std::int32_t expect;  // -1: a draw
  };
  // The creature option counts from 1 and the index into the choice list from 0. Option 0 asks for
  // a draw, marked here by -1.
  for (const Case c : {Case{1, 0}, Case{3, 2}, Case{4, 3}, Case{0, -1}}) {
    SCOPED_TRACE(c.creature);
    options_.creatureChoice = c.creature;
    GameScreen screen(desktop_, frozen, state_, references_, {});
    screen.SetOptions(options_);
    DrawScreen(223);
    for (int i = 0; i < 8 && state_.screenMode != kChooseOneScreen; ++i) screen.ReadState();
    ASSERT_EQ(state_.screenMode, kChooseOneScreen);
    ASSERT_EQ(state_.choiceList.size(), 4u);
    EXPECT_EQ(state_.choiceList[0], At(133, 244));
    EXPECT_EQ(state_.choiceList[3], At(587, 202));
    EXPECT_EQ(state_.displayRegion,
              (Rect{kOrigin.x - 2, kOrigin.y + 20, kOrigin.x + 687, kOrigin.y + 367}));
    const std::int32_t first = state_.chosenIndex;
    screen.ReadState();
    if (c.expect >= 0) {
      EXPECT_EQ(first, c.expect);
      EXPECT_EQ(state_.chosenIndex, c.expect);
    } else {
      // With four choices a draw r is followed by 3 - r, so a changed index shows that every read
      // draws again instead of keeping the first result.
      EXPECT_EQ(state_.chosenIndex, 3 - first) << "a fresh draw, mirrored within one second";
    }
    // Moving on to the spinning screen clears the choices. It also leaves a different mode in the
    // shared state, without which the next case's first loop would not read at all.
    DrawScreen(209);
    for (int i = 0; i < 8 && state_.screenMode != kSpinningScreen; ++i) screen.ReadState();
    EXPECT_TRUE(state_.choiceList.empty());
    EXPECT_EQ(state_.chosenIndex, -1);
  }
}

TEST_F(ReaderTest, ScreensWithOneButton) {
  struct Case {
    const char* name;
    int screenImage;
    int buttonImage;
    Point buttonAt;  // top-left, from the origin
    std::size_t position;
  };
  const Case cases[] = {
      {"screen 1", 994, 995, {150, 140}, 1},
      {"screen 10", 171, 175, {30, 90}, 0},
      {"screen 10, last image", 205, 206, {30, 90}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen_.reset();
    ClearPage();
    Put(c.screenImage, kOrigin);
    PutAt(c.buttonImage, At(c.buttonAt.x, c.buttonAt.y));
    // The expected string is all dots but for one X, so any other button offered by mistake fails
    // the case too.
    StateString expect = StateTemplate();
    expect[c.position] = 'X';
    EXPECT_EQ(ReadUntil(c.screenImage == 994 ? 1 : 10), expect);
  }
  // Screen 1 moves buttons 1 and 0 onto the button found.
  const Point f{At(150, 140).x + 16, At(150, 140).y + 14};
  screen_.reset();
  ClearPage();
  Put(994, kOrigin);
  PutAt(995, At(150, 140));
  ReadUntil(kWelcomeScreen);
  EXPECT_EQ(Screen().Button(ButtonSlot::kWelcomePlay),
            (Rect{f.x - 20, f.y - 13, f.x + 101, f.y + 12}));
  EXPECT_EQ(Screen().Button(ButtonSlot::kCollect), Screen().Button(ButtonSlot::kWelcomePlay));
}

TEST_F(ReaderTest, PlayAgainButton) {
  ClearPage();
  const Point edge = kOrigin;
  Put(998, edge);
  // The band and the patch have to be drawn as well, since the edge image alone is not accepted as
  // the play-again screen.
  Fill({edge.x + 40, edge.y - 6, edge.x + 139, edge.y + 5}, 0x212121);
  Fill({edge.x + 21, edge.y + 14, edge.x + 28, edge.y + 21}, 0x0096FF);
  const StateString s = ReadUntil(kPlayAgainScreen);
  EXPECT_TRUE(Offers(s, ButtonSlot::kPlayAgain));
  EXPECT_EQ(Screen().Button(ButtonSlot::kPlayAgain),
            (Rect{edge.x + 30, edge.y - 12, edge.x + 152, edge.y + 15}));
}

TEST_F(ReaderTest, RankBadgeFromEitherPlaceAndKeptInRankBmp) {
  // The process number in the name keeps test runs going on at the same time from sharing a
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kestrel-rank-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The path has to be set before a screen is made, because the stored badge is read at that
  // moment.
  rankFile_ = folder / "rank.bmp";
  std::filesystem::remove(rankFile_);
  int repaints = 0;

  struct Case {
    const char* name;
    bool darkProbe;
    Point badge;  // from the origin
  };
  for (const Case c :
       {Case{"right place", true, {-184, -267}}, Case{"left place", false, {-308, -267}}}) {
    SCOPED_TRACE(c.name);
    screen_.reset();
    Reader().SetRankChanged([&] { ++repaints; });
    ClearPage();
    Put(173, kOrigin);
    // The corners are inclusive, so the offsets 61 and 15 make a badge of 62 x 16 pixels.
    Fill({At(c.badge.x, c.badge.y).x, At(c.badge.x, c.badge.y).y,
          At(c.badge.x + 61, c.badge.y + 15).x, At(c.badge.x + 61, c.badge.y + 15).y},
         0x4080C0);
    // The badge on the right carries a dark strip where the probe looks.
    if (c.darkProbe)
      Fill({At(-184, -266).x, At(-184, -266).y, At(-160, -266).x, At(-160, -266).y}, 0x212121);
    const StateString s = ReadUntil(kRankScreen);
    EXPECT_TRUE(Offers(s, ButtonSlot::kRankOk));
    ASSERT_EQ(state_.rankImage.width, 62);
    ASSERT_EQ(state_.rankImage.height, 16);
    EXPECT_EQ(state_.rankImage.Colour(30, 8), 0x4080C0u);
  }
  EXPECT_GE(repaints, 2);

  const Bitmap kept = state_.rankImage;
  screen_.reset();  // writes rank.bmp
  // Clearing the badge here means that the pixels compared below can only have come from the file.
  state_.rankImage = Bitmap{};
  Screen();  // reads it back
  EXPECT_EQ(state_.rankImage.pixels, kept.pixels);
  std::filesystem::remove_all(folder);
}

TEST_F(ReaderTest, MalformedRankBmpLeavesTheRankEmpty) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("kestrel-badrank-" + std::to_string(::getpid()) + ".bmp");
  { std::ofstream(file) << "BM not really a bitmap"; }
  // The file begins with BM, the signature of a real BMP, so the two letters alone are not enough
  // to tell that it is malformed.
  rankFile_ = file;
  Screen();
  EXPECT_TRUE(state_.rankImage.Empty());
  // Dropping a screen can write the rank file, so this has to come before the removal or the file
  // might be left behind.
  screen_.reset();
  std::filesystem::remove(file);
}

TEST_F(ReaderTest, ButtonPicturesAreKeptFromTheirFirstSighting) {
  DrawPlay({});
  ReadUntil(kPlayScreen);
  const Bitmap first = state_.buttonImageCache[SlotIndex(ButtonSlot::kSpin)];
  ASSERT_EQ(first.width, Screen().Button(ButtonSlot::kSpin).Width());
  // The bet is not to be lowered here, so that button was not offered and no picture of it was
  // kept.
  EXPECT_TRUE(state_.buttonImageCache[SlotIndex(ButtonSlot::kLowerBet)].Empty());
  Fill({At(350, 430).x, At(350, 430).y, At(360, 440).x, At(360, 440).y}, 0x123456);
  Reader().ReadState();
  EXPECT_EQ(state_.buttonImageCache[SlotIndex(ButtonSlot::kSpin)].pixels, first.pixels);
}

TEST_F(ReaderTest, HeldButtonReturnsThePreviousString) {
  DrawPlay({});
  const StateString before = ReadUntil(kPlayScreen);
  // The new page lacks the bucket, so a real read would give a different string; getting the old
  // one back shows that the page was not looked at.
  DrawPlay({300, 5000, false});
  desktop_.HoldButton(MouseButton::kLeft, true);
  const int captures = desktop_.CaptureCount();
  EXPECT_EQ(Reader().ReadState(), before);
  EXPECT_EQ(desktop_.CaptureCount(), captures);
}

TEST_F(ReaderTest, RedMark) {
  DrawPlay({});
  ReadUntil(kPlayScreen);
  EXPECT_FALSE(Reader().IsRedMarkShown());
  Fill({At(430, 420).x, At(430, 420).y, At(430, 420).x, At(430, 420).y}, 0x0000FF);
  Reader().ReadState();
  EXPECT_FALSE(Reader().IsRedMarkShown()) << "one pixel is not enough";
  // The second pixel is slightly off pure red, so the count has to accept near reds, and two such
  // pixels are enough.
  Fill({At(440, 420).x, At(440, 420).y, At(440, 420).x, At(440, 420).y}, 0x1010F0);
  Reader().ReadState();
  EXPECT_TRUE(Reader().IsRedMarkShown());
}

TEST_F(ReaderTest, RandomBelowAlternatesWithinOneSecond) {
  FrozenCalendarClock frozen;
  GameScreen screen(desktop_, frozen, state_, references_, {});
  screen.SetOptions(options_);
  // Seeds the C generator as the screen will, so r is the value its first draw must give. Later
  // draws in the same second reseed alike and would repeat r, which is why every second one is
  // mirrored: for r = 1 the sequence is 1, 2, 1.
  std::srand(static_cast<unsigned>(frozen.CalendarSeconds()));
  const int r = std::rand() % 4;
  EXPECT_EQ(screen.RandomBelow(4), r);
  EXPECT_EQ(screen.RandomBelow(4), 3 - r);
  EXPECT_EQ(screen.RandomBelow(4), r);
  std::string reported;
  screen.SetErrorReporter([&](std::string_view text, std::string_view caption) {
    reported = std::string(caption) + ": " + std::string(text);
  });
  // There is no number below 0 to draw, so the call returns 0 and reports the error instead of
  // dividing by zero.
  EXPECT_EQ(screen.RandomBelow(0), 0);
  EXPECT_EQ(reported, "bad random: invalid random input");
}

}  // namespace
}  // namespace kestrel
