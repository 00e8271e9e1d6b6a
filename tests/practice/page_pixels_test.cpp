// The practice page in a real, headless Chromium shows the practice table's
// own pixels: for a table of states, the page showing the state (?show=...)
// holds, pixel for pixel, the game frame RenderGameFrame draws for it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "practice/game_frame.h"
#include "practice/layout.h"
#include "recog/bmp_reader.h"
#include "recog/cx_image.h"
#include "tests/practice/page_process.h"
#include "tests/x11/support/x_server.h"

namespace kestrel::practice {
namespace {

namespace fs = std::filesystem;
using pagetest::ReadText;
using pagetest::RunToEnd;
using xtest::FindProgram;

// These limits are in real time, unlike the page's virtual time budget below, and keep a hanging
// program from stalling the tests.
constexpr auto kBrowserBound = std::chrono::milliseconds(120000);
constexpr auto kConvertBound = std::chrono::milliseconds(60000);
constexpr auto kServerBound = std::chrono::milliseconds(20000);
constexpr auto kPollStep = std::chrono::milliseconds(50);
// Page time (virtual, it passes as fast as the page idles) for loading the
// sprites before the screenshot is taken.
constexpr int kLoadBudgetMs = 5000;
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 800;
// States shown at once, one canvas under the other (?gallery=...), and the
// height each adds to the window.
constexpr std::size_t kGalleryStates = 6;
constexpr int kGalleryRowHeight = 640;

// A state the page is asked to show, and the marker places it shows.
struct Shown {
  std::string name;
  // The pick count and places in here do not matter: Expected replaces both with what marks says.
  TableState state;
  // Order is kept on the way to the page and to the table. Each value must be a valid index, as
  // Expected looks it up directly.
  std::vector<std::int32_t> marks;  // indices into DefaultPickPlaces()
};

// The state as the page's gallery takes it (JSON).
std::string ViewOf(const Shown& s) {
  const TableState& t = s.state;
  std::string marks;
  // The comma goes before each entry but the first: {12, 7} becomes "12,7", and no marks leave an
  // empty JSON array.
  for (std::int32_t m : s.marks) marks += (marks.empty() ? "" : ",") + std::to_string(m);
  auto flag = [](bool on) { return on ? "true" : "false"; };
  return "{\"mode\":" + std::to_string(t.screenMode) + ",\"frame\":" + std::to_string(t.frame) +
         ",\"coins\":" + std::to_string(t.coins) + ",\"bet\":" + std::to_string(t.bet) +
         ",\"win\":" + std::to_string(t.win) + ",\"bucket\":" + flag(t.bucket) +
         ",\"outOfCoins\":" + flag(t.outOfCoins) + ",\"redMark\":" + flag(t.redMark) +
         ",\"marks\":[" + marks + "],\"rank\":" + std::to_string(t.rank) + "}";
}

// Keeps letters, digits, '-', '_' and '.', and writes every other byte as '%' and two hex digits,
// so the quotes, braces and commas of the JSON survive inside a query.
std::string UrlEncoded(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // A plain char may be negative, which std::isalnum does not accept and which would make the
    // index into kHex negative.
    const auto ch = static_cast<unsigned char>(c);
    if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      // High half first: '{' is 0x7B, so 7 and 11 give "%7B".
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    }
  }
  return out;
}

// Carries the same fields as ViewOf, but as plain query parameters for a single state, with flags
// as 1 and 0 instead of JSON words. A field added to one belongs in the other, or the two ways of
// showing a state drift apart.
std::string QueryOf(const Shown& s) {
  const TableState& t = s.state;
  std::string marks;
  for (std::int32_t m : s.marks) marks += (marks.empty() ? "" : ",") + std::to_string(m);
  return "show=" + std::to_string(t.screenMode) + "&frame=" + std::to_string(t.frame) +
         "&coins=" + std::to_string(t.coins) + "&bet=" + std::to_string(t.bet) +
         "&win=" + std::to_string(t.win) + "&bucket=" + (t.bucket ? "1" : "0") +
         "&outOfCoins=" + (t.outOfCoins ? "1" : "0") + "&redMark=" + (t.redMark ? "1" : "0") +
         "&marks=" + marks + "&rank=" + std::to_string(t.rank);
}

Bitmap Expected(const Shown& s) {
  // Works on a copy, so the caller's state keeps its own picks.
  TableState t = s.state;
  t.picks = static_cast<std::int32_t>(s.marks.size());
  t.pickPlaces.clear();
  for (std::int32_t m : s.marks)
    t.pickPlaces.push_back(DefaultPickPlaces()[static_cast<std::size_t>(m)]);
  return RenderGameFrame(t).picture;
}

// Where `frame` lies in `shot`, from row `fromY` down: the first place its
// top row and its first column match exactly.
std::optional<Point> FindFrame(const Bitmap& shot, const Bitmap& frame, std::int32_t fromY) {
  // The bounds keep the whole frame inside the shot; a frame larger than the shot runs no loop and
  // gives nullopt. Comparing just two edges is deliberate in effect: a wrong pixel further in
  // still yields a position, and ExpectShows can then report it as a difference.
  for (std::int32_t y = fromY; y + frame.height <= shot.height; ++y) {
    for (std::int32_t x = 0; x + frame.width <= shot.width; ++x) {
      bool match = true;
      // Having match in the loop condition ends the comparison at the first wrong pixel, which
      // keeps trying every position affordable.
      for (std::int32_t i = 0; i < frame.width && match; ++i) {
        match = shot.Colour(x + i, y) == frame.Colour(i, 0);
      }
      for (std::int32_t j = 0; j < frame.height && match; ++j) {
        match = shot.Colour(x, y + j) == frame.Colour(0, j);
      }
      if (match) return Point{x, y};
    }
  }
  return std::nullopt;
}

std::string Hex(std::uint32_t colour) {
  char text[16];
  // Colours are 0x00BBGGRR, so the digits read blue, green, red: a strong orange prints as 0096FF.
  std::snprintf(text, sizeof text, "%06X", colour);
  return text;
}

// Each test hands states to ExpectAllShown or ExpectShows, which open the page through Screenshot,
// find each expected frame in the picture and compare all its pixels. The programs' paths and the
// test's folder are set in SetUp, and pictures, logs and browser profiles go into that folder
// under the name passed along, so names within a test must differ.
class PageInChromium : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = FindProgram("chromium");
    convert_ = FindProgram("convert");
    // A fatal failure here keeps the test body from running, so a missing program shows up as a
    // failed test, not a skipped one.
    ASSERT_FALSE(chromium_.empty()) << "chromium is missing (scripts/install-deps)";
    ASSERT_FALSE(convert_.empty()) << "ImageMagick's convert is missing (scripts/install-deps)";
    ASSERT_TRUE(fs::exists(fs::path(KESTREL_PRACTICE_WEB) / "sprites.js"))
        << "build the target practice-web";
    static std::atomic<int> serial{0};
    // The process id separates test programs running side by side, and the serial separates tests
    // within one program.
    folder_ = fs::temp_directory_path() /
              ("kestrel-page-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::create_directories(folder_);
  }

  void TearDown() override {
    // The pictures of a failure stay for a look.
    std::error_code ec;
    // The error code form does not throw, so a folder that cannot be removed does not fail a test
    // that passed.
    if (!HasFailure()) fs::remove_all(folder_, ec);
  }

  // A scale factor of 1 gives one picture pixel per page pixel, and the fixed sRGB profile keeps
  // the display's own from shifting colours; the exact comparison needs both. Each name gets its
  // own profile folder, so runs share no browser state.
  std::vector<std::string> Chromium(const std::string& name,
                                    int windowHeight = kWindowHeight) const {
    // The time budget has to stay the last entry, because Dom overwrites the back of this list.
    return {chromium_,
            "--headless=new",
            "--no-sandbox",
            "--disable-gpu",
            "--hide-scrollbars",
            "--force-device-scale-factor=1",
            "--force-color-profile=srgb",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--user-data-dir=" + (folder_ / (name + "-profile")).string(),
            "--window-size=" + std::to_string(kWindowWidth) + "," + std::to_string(windowHeight),
            "--virtual-time-budget=" + std::to_string(kLoadBudgetMs)};
  }

  // The page at `url` as headless Chromium shows it; empty when it could
  // not be taken (with the reason recorded as a failure).
  Bitmap Screenshot(const std::string& url, const std::string& name,
                    int windowHeight = kWindowHeight) {
    const fs::path png = folder_ / (name + ".png");
    const fs::path bmp = folder_ / (name + ".bmp");
    std::vector<std::string> argv = Chromium(name, windowHeight);
    argv.push_back("--screenshot=" + png.string());
    argv.push_back(url);
    const fs::path log = folder_ / (name + "-chromium.log");
    // The exit code alone does not prove that a picture was written, so the file is checked as
    // well.
    if (RunToEnd(argv, log, kBrowserBound) != 0 || !fs::exists(png)) {
      ADD_FAILURE() << "no screenshot of " << url << ": " << ReadText(log);
      return {};
    }
    // Chromium writes PNG while the reader takes BMP; the "BMP3:" prefix makes ImageMagick write
    // version 3 of that format.
    if (RunToEnd({convert_, png.string(), "BMP3:" + bmp.string()}, folder_ / "convert.log",
                 kConvertBound) != 0) {
      ADD_FAILURE() << "convert failed: " << ReadText(folder_ / "convert.log");
      return {};
    }
    BmpResult read = ReadBmpFile(bmp);
    EXPECT_TRUE(read.Ok()) << read.error;
    return std::move(read.bitmap);
  }

  // The page's DOM after the page time given has passed.
  std::string Dom(const std::string& url, const std::string& name, int budgetMs) {
    std::vector<std::string> argv = Chromium(name);
    // Replaces the load budget that Chromium() put last, so it must come before anything is
    // appended.
    argv.back() = "--virtual-time-budget=" + std::to_string(budgetMs);
    argv.push_back("--dump-dom");
    argv.push_back(url);
    const fs::path out = folder_ / (name + ".html");
    EXPECT_EQ(RunToEnd(argv, out, kBrowserBound), 0) << ReadText(out);
    return ReadText(out);
  }

  // The query is added as it stands; text with special characters has to go through UrlEncoded
  // first.
  std::string FileUrl(const std::string& query) const {
    return "file://" + (fs::path(KESTREL_PRACTICE_WEB) / "index.html").string() + "?" + query;
  }

  // Whether the page at `url`, showing the states `shown` one under the
  // other, holds for each the frame RenderGameFrame draws, pixel for pixel.
  void ExpectShows(const std::vector<Shown>& shown, const std::string& url,
                   const std::string& name) {
    SCOPED_TRACE(url);
    // One state fits the plain window and each further one adds a row: six states need 800 + 5 *
    // 640 = 4000 pixels.
    const int height = kWindowHeight + static_cast<int>(shown.size() - 1) * kGalleryRowHeight;
    const Bitmap shot = Screenshot(url, name, height);
    // Screenshot has already recorded the failure.
    if (shot.Empty()) return;
    std::int32_t fromY = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const Shown& s = shown[i];
      SCOPED_TRACE(s.name);
      const std::string picture = name + "-" + std::to_string(i);
      const Bitmap expected = Expected(s);
      const std::optional<Point> at = FindFrame(shot, expected, fromY);
      if (!at) {
        SaveBitmapFile(expected, folder_ / (picture + "-expected.bmp"));
        ADD_FAILURE() << "the frame's edges are nowhere in the screenshot (" << folder_.string()
                      << ")";
        // Leaves fromY alone, so the next state is searched for from the same row.
        continue;
      }
      // States stand one under the other in order, so the next search starts one row below this
      // frame's top. Without that, two states with the same edges would both match the upper
      // frame.
      fromY = at->y + 1;
      std::int64_t differing = 0;
      std::string first;
      for (std::int32_t y = 0; y < expected.height; ++y) {
        for (std::int32_t x = 0; x < expected.width; ++x) {
          const std::uint32_t want = expected.Colour(x, y);
          const std::uint32_t got = shot.Colour(at->x + x, at->y + y);
          if (want == got) continue;
          // Counts every differing pixel but describes just the first, so the message stays short
          // however much is wrong.
          if (differing++ == 0) {
            first = "first at frame (" + std::to_string(x) + "," + std::to_string(y) + "): page " +
                    Hex(got) + ", table " + Hex(want);
          }
        }
      }
      if (differing > 0) {
        SaveBitmapFile(expected, folder_ / (picture + "-expected.bmp"));
        // Cuts the found frame out of the shot, ending at start + size - 1, so that it lines up
        // pixel by pixel with the expected picture saved beside it.
        SaveBitmapFile(
            shot.Copy({at->x, at->y, at->x + expected.width - 1, at->y + expected.height - 1}),
            folder_ / (picture + "-page.bmp"));
      }
      EXPECT_EQ(differing, 0) << first << " (pictures in " << folder_.string() << ")";
    }
  }

  // The states, a few at a time in the page's gallery.
  void ExpectAllShown(const std::vector<Shown>& cases) {
    // Fourteen states go in batches of 6, 6 and 2, starting at 0, 6 and 12; std::min cuts the last
    // one short. The start index goes into the name, which keeps the batches' files apart.
    for (std::size_t i = 0; i < cases.size(); i += kGalleryStates) {
      const std::vector<Shown> batch(
          cases.begin() + static_cast<std::ptrdiff_t>(i),
          cases.begin() + static_cast<std::ptrdiff_t>(std::min(cases.size(), i + kGalleryStates)));
      std::string views;
      // An empty string means the first state, which opens the JSON array; later ones get a comma,
      // and the bracket added below closes it.
      for (const Shown& s : batch) views += (views.empty() ? "[" : ",") + ViewOf(s);
      ExpectShows(batch, FileUrl("gallery=" + UrlEncoded(views + "]")),
                  "gallery" + std::to_string(i));
    }
  }

  std::string chromium_;
  std::string convert_;
  fs::path folder_;
};

// Starts from the mode's default table with no markers; a test that wants some fills marks
// afterwards.
Shown OnScreen(std::string name, std::int32_t mode, std::int32_t frame) {
  Shown s{std::move(name), DefaultTableState(mode), {}};
  s.state.picks = 0;
  s.state.frame = frame;
  return s;
}

TEST_F(PageInChromium, ShowsEveryScreenInItsFirstFrame) {
  std::vector<Shown> cases;
  // Includes the last mode, so a screen added at the end of the range is covered without a change
  // here.
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    cases.push_back(OnScreen("mode " + std::to_string(mode), mode, 0));
  }
  ExpectAllShown(cases);
}

TEST_F(PageInChromium, ShowsTheGlowFrames) {
  std::vector<Shown> cases;
  // Six modes in two frames each, with the two states added below, make 14.
  for (std::int32_t mode : {2, 3, 8, 9, 10, 11}) {
    for (std::int32_t frame : {1, 2}) {
      cases.push_back(OnScreen("mode " + std::to_string(mode) + " frame " + std::to_string(frame),
                               mode, frame));
    }
  }
  cases.push_back(OnScreen("pick screen lit", kPickScreen, 1));
  cases.push_back(OnScreen("spinning, last frame", kSpinningScreen, 2));
  ExpectAllShown(cases);
}

TEST_F(PageInChromium, ShowsThePlayScreensExtrasAndMarkers) {
  std::vector<Shown> cases;
  Shown all = OnScreen("bucket, free spins, lit", kPlayScreen, 1);
  all.state.bucket = all.state.redMark = true;
  cases.push_back(all);
  Shown broke = OnScreen("out of coins, pressed", kPlayScreen, 2);
  broke.state.outOfCoins = true;
  broke.state.coins = 150;
  cases.push_back(broke);
  Shown bonus = OnScreen("bonus with five markers", kPlayScreen, 0);
  bonus.marks = {0, 1, 2, 3, 4};
  cases.push_back(bonus);
  Shown two = OnScreen("two markers: no bonus message", kPlayScreen, 1);
  // Out of ascending order on purpose of the comparison: page and table must both handle the
  // places as listed.
  two.marks = {12, 7};
  cases.push_back(two);
  Shown crowded = OnScreen("every marker over the out-of-coins sign", kPlayScreen, 1);
  crowded.state.outOfCoins = crowded.state.bucket = crowded.state.redMark = true;
  // Counts down from 14, while the pick screen below counts up, so all fifteen markers are shown
  // in both orders.
  for (std::int32_t m = 14; m >= 0; --m) crowded.marks.push_back(m);
  cases.push_back(crowded);
  Shown pick = OnScreen("pick screen, all markers, bucket", kPickScreen, 2);
  pick.state.bucket = true;
  for (std::int32_t m = 0; m < 15; ++m) pick.marks.push_back(m);
  cases.push_back(pick);
  Shown choose = OnScreen("choose one with free spins", kChooseOneScreen, 1);
  choose.state.redMark = true;
  cases.push_back(choose);
  ExpectAllShown(cases);
}

TEST_F(PageInChromium, WritesTheNumbersAsTheTableDoes) {
  struct Numbers {
    const char* name;
    std::int32_t mode;
    // Needs 64 bits: the balance 1234567890123 below does not fit in 32.
    std::int64_t coins;
    std::int32_t bet, win, rank;
  };
  // The "every digit" row covers 0 to 9 across its numbers: 3456789 gives 3 to 9, 1100 gives 0 and
  // 1, and 1020 adds the 2.
  const Numbers table[] = {
      {"seven-digit balance, top bet, big win", kPlayScreen, 1234567, 3000, 98765, 7},
      {"a balance too long for its box", kPlayScreen, 1234567890123, 0, 0, 7},
      {"small numbers", kPlayScreen, 9, 300, 40, 7},
      {"every digit", kSpinningScreen, 3456789, 1100, 1020, 7},
      {"three-digit rank on the badge", kPlayScreen, 25000, 200, 0, 123},
      {"big win", kBigWinScreen, 500, 500, 45000, 7},
      {"round over", kPlayAgainScreen, 500, 500, 1234, 7},
      {"rank up to 12", kRankScreen, 500, 500, 0, 12},
      {"rank up from nothing", kRankScreen, 500, 500, 0, 0},
  };
  std::vector<Shown> cases;
  for (const Numbers& n : table) {
    Shown s = OnScreen(n.name, n.mode, 0);
    s.state.coins = n.coins;
    s.state.bet = n.bet;
    s.state.win = n.win;
    s.state.rank = n.rank;
    cases.push_back(s);
  }
  ExpectAllShown(cases);
}

TEST_F(PageInChromium, ShowsTheSameServedOverHttp) {
  const std::string python = FindProgram("python3");
  ASSERT_FALSE(python.empty()) << "python3 is missing (scripts/install-deps)";
  const fs::path log = folder_ / "server.log";
  // Port 0 lets the system pick a free port, so parallel runs do not collide. The -u switch turns
  // off Python's output buffering; without it the line naming the port could sit in the buffer
  // while the loop below waits.
  xtest::Process server({python, "-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                         KESTREL_PRACTICE_WEB, "0"},
                        {}, log.string());
  ASSERT_GT(server.Pid(), 0);
  // The server names the port it took.
  const std::regex serving("port ([0-9]+)");
  std::smatch match;
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kServerBound;
  // The log is read afresh on each round. The match points into text rather than copying it, so
  // text must stay unchanged until the port is taken from match[1] below.
  while (!std::regex_search(text = ReadText(log), match, serving)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no server: " << text;
    std::this_thread::sleep_for(kPollStep);
  }
  Shown s = OnScreen("served, with numbers and markers", kPlayScreen, 1);
  s.state.coins = 31415;
  s.state.bet = 800;
  s.state.bucket = true;
  s.marks = {3, 8, 11};
  // Goes through the single-state query, where the other tests use the gallery, so QueryOf is
  // exercised here.
  ExpectShows({s}, "http://127.0.0.1:" + match[1].str() + "/index.html?" + QueryOf(s), "served");
}

TEST_F(PageInChromium, RunsTheGameFromTheLoadingScreenToTheWelcome) {
  // The loading screen passes after a little over a second of page time.
  const std::string dom = Dom(FileUrl("seed=5&startCoins=777"), "running", 3000);
  EXPECT_NE(dom.find("<title>Plumkin Slots practice - spins 0 coins 777 bet 200 screen 1 clicks 0 "
                     "misses 0</title>"),
            std::string::npos)
      << dom.substr(0, 400);
}

}  // namespace
}  // namespace kestrel::practice
