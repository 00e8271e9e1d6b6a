// Kestrel plays the practice page in real browsers under Xvfb and openbox,
// started and driven as a user does it: clicks on its own buttons through
// XTest, keys to the browser. The page's own record (its title and its
// history of start points) is the judge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/counting_rule.h"
#include "screen/reading_rules.h"
#include "screen/screen_mode.h"
#include "tests/e2e/support/kestrel_program.h"
#include "tests/e2e/support/practice_session.h"
#include "tests/x11/support/test_client.h"
#include "ui/display_model.h"
#include "ui/skin_layout.h"

namespace kestrel::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kFindBound{15000};
constexpr std::chrono::milliseconds kActBound{10000};
constexpr std::uint32_t kEqualKeysym = 0x3D;  // Ctrl+= zooms in, as Ctrl+plus does

struct Counters {
  std::int32_t spins = 0;
  std::int32_t coins = 0;
};

// The milliseconds at the start of a log line.
std::uint64_t TimeOf(const std::string& line) {
  return std::stoull(line.substr(0, line.find(' ')));
}

class PracticePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        (std::filesystem::temp_directory_path() / ("kestrel-play-" + std::to_string(::getpid())) /
         ::testing::UnitTest::GetInstance()->current_test_info()->name())
            .string();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    kestrel_.reset();
    session_.reset();
    if (!HasFailure()) std::filesystem::remove_all(folder_);
  }

  void OpenPage(BrowserKind browser = BrowserKind::kChromium, const std::string& query = "seed=7") {
    SessionOptions options;
    options.browser = browser;
    options.pageFolder = KESTREL_PRACTICE_WEB;
    options.query = query;
    options.folder = folder_;
    session_ = std::make_unique<PracticeSession>(options);
    ASSERT_TRUE(session_->Problem().empty()) << session_->Problem();
  }

  void StartKestrel(Settings settings) {
    kestrel_ = std::make_unique<KestrelProgram>(session_->Display(), folder_, settings);
    ASSERT_TRUE(kestrel_->Problem().empty()) << kestrel_->Problem();
  }

  Desktop& D() { return session_->Desktop(); }

  bool Click(const SkinRect& button) { return kestrel_->ClickButton(D(), button); }

  // Switches auto-play off with its button. Kestrel moves the pointer to the
  // game for each of its clicks, so a click on STOP can land while the
  // pointer is away; the user then clicks again.
  bool StopAutoPlay() {
    for (int attempt = 0; attempt < 8; ++attempt) {
      ++stopClicks_;
      if (!Click(kAutoPlayPlace)) return false;
      if (kestrel_->WaitForLogLine("autoplay off reason=button", 1500ms)) return true;
    }
    return false;
  }

  std::vector<std::string> Events(const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& e : kestrel_->LogEvents()) {
      if (e.starts_with(start)) found.push_back(e);
    }
    return found;
  }

  // What Kestrel's counters said last.
  std::optional<Counters> LastCounters() {
    const std::vector<std::string> lines = Events("counters ");
    if (lines.empty()) return std::nullopt;
    Counters c;
    if (std::sscanf(lines.back().c_str(), "counters spins=%d coins=%d", &c.spins, &c.coins) != 2) {
      return std::nullopt;
    }
    return c;
  }

  // Waits until the page stands at a start point and Kestrel's counters
  // have not changed for a few of its reads.
  void WaitUntilSettled() {
    std::string counters;
    auto since = std::chrono::steady_clock::now();
    WaitFor(
        [&] {
          const std::vector<std::string> lines = Events("counters ");
          const std::string now = lines.empty() ? "" : lines.back();
          if (now != counters) {
            counters = now;
            since = std::chrono::steady_clock::now();
          }
          const std::optional<PageTruth> truth = session_->Truth();
          const bool atStart = truth && (truth->screen == kPlayScreen);
          return atStart && std::chrono::steady_clock::now() - since > 2500ms;
        },
        30000ms);
  }

  void SaveScreenshot(const std::string& name) {
    EXPECT_TRUE(session_->SaveScreenshot(std::string(KESTREL_OUT_DIR) + "/" + name));
  }

  // Plays with AutoPlay for `seconds`, then checks the page against the log.
  void PlayAndCompare(std::chrono::seconds seconds, std::int64_t minimumSpins,
                      std::optional<std::int64_t> bet, const std::string& screenshot) {
    ASSERT_TRUE(kestrel_->WaitForLogLine("status \"Monitoring game...\"", kFindBound))
        << kestrel_->LogText();
    ASSERT_TRUE(Click(kAutoPlayPlace));
    ASSERT_TRUE(kestrel_->WaitForLogLine("autoplay on", kActBound)) << kestrel_->LogText();
    std::this_thread::sleep_for(seconds);
    SaveScreenshot(screenshot);
    ASSERT_TRUE(StopAutoPlay()) << kestrel_->LogText();
    WaitUntilSettled();

    const std::optional<PageTruth> truth = session_->Truth();
    ASSERT_TRUE(truth);
    const std::optional<Counters> counted = LastCounters();
    ASSERT_TRUE(counted) << kestrel_->LogText();
    const std::optional<std::vector<StartPoint>> history = session_->History();
    ASSERT_TRUE(history);
    // Kestrel began counting on the welcome screen, before the page's first
    // start point.
    ASSERT_FALSE(Events("state .X").empty()) << kestrel_->LogText();
    const CounterTally expected = CountStartPoints(*history);

    EXPECT_GE(truth->spins, minimumSpins);
    EXPECT_EQ(counted->spins, expected.spins) << kestrel_->LogText();
    EXPECT_EQ(counted->coins, expected.coins) << kestrel_->LogText();
    // Every click Kestrel sent hit a button the page offered, save one that
    // a click of ours on STOP took the pointer away from (at most one each).
    EXPECT_EQ(truth->misses, 0);
    const auto sent = static_cast<std::int64_t>(Events("click ").size());
    EXPECT_LE(truth->clicks, sent) << kestrel_->LogText();
    EXPECT_GE(truth->clicks + stopClicks_, sent) << kestrel_->LogText();
    if (bet) {
      EXPECT_EQ(truth->bet, *bet);
    }
  }

  std::string folder_;
  std::unique_ptr<PracticeSession> session_;
  std::unique_ptr<KestrelProgram> kestrel_;
  std::int64_t stopClicks_ = 0;  // our clicks on STOP so far
};

TEST_F(PracticePlayTest, AutoPlaysAMinuteInChromiumAndCountsAsThePageRecords) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  Settings settings;
  settings.playSpeed = 1;
  settings.betChoice = 4;  // a stake of 500
  ASSERT_NO_FATAL_FAILURE(StartKestrel(settings));
  PlayAndCompare(60s, 10, kBetTable[4], "e2e-chromium.png");
}

TEST_F(PracticePlayTest, ShowHintMarksSpinAndPlayHintPressesItOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  Settings settings;
  settings.alwaysHint = false;
  ASSERT_NO_FATAL_FAILURE(StartKestrel(settings));
  ASSERT_TRUE(kestrel_->WaitForLogLine("status \"Monitoring game...\"", kFindBound))
      << kestrel_->LogText();
  // Past the welcome screen and the bucket of free coins, with Play Hint,
  // each pressed once Kestrel has read the screen that offers it.
  for (const char* offered : {"state .X", "state ..X"}) {
    ASSERT_TRUE(kestrel_->WaitForLog(
        [offered](const std::string& e) { return e.starts_with(offered); }, kActBound))
        << kestrel_->LogText();
    const std::size_t before = Events("click ").size();
    ASSERT_TRUE(Click(kPlayHintPlace));
    ASSERT_TRUE(WaitFor([&] { return Events("click ").size() == before + 1; }, kActBound))
        << kestrel_->LogText();
  }
  ASSERT_TRUE(kestrel_->WaitForLog(
      [](const std::string& e) { return e.starts_with("state ............X"); }, kActBound))
      << kestrel_->LogText();
  ASSERT_EQ(session_->Truth()->spins, 0);

  // Show Hint: the marker blinks on SPIN's place in the display.
  ASSERT_TRUE(Click(kShowHintPlace));
  ASSERT_TRUE(kestrel_->WaitForLog([](const std::string& e) { return e.starts_with("hint 12 "); },
                                   kActBound))
      << kestrel_->LogText();
  const int spin = SlotIndex(ButtonSlot::kSpin);
  EXPECT_TRUE(WaitFor([&] { return kestrel_->MarkerPixels(D(), spin) > 40; }, 5000ms));

  // Play Hint: one spin, then nothing more.
  const std::size_t before = Events("click ").size();
  ASSERT_TRUE(Click(kPlayHintPlace));
  ASSERT_TRUE(kestrel_->WaitForLogLine("autoplay off reason=play-hint-done", kActBound))
      << kestrel_->LogText();
  std::this_thread::sleep_for(3000ms);
  EXPECT_EQ(Events("click ").size(), before + 1);
  EXPECT_EQ(session_->Truth()->spins, 1);
  EXPECT_EQ(session_->Truth()->misses, 0);
}

TEST_F(PracticePlayTest, ResetsTheBrowsersZoomOnceThenFindsTheGame) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  // 125 %: two steps of Ctrl+plus.
  ASSERT_TRUE(session_->TypeKey(kEqualKeysym, true));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(session_->TypeKey(kEqualKeysym, true));
  std::this_thread::sleep_for(1500ms);
  ASSERT_NO_FATAL_FAILURE(StartKestrel(Settings{}));
  // The user goes back to the browser: the zoom is reset only while the
  // game's window is in front.
  ASSERT_TRUE(session_->BringBrowserToFront());

  const std::optional<std::string> monitoring =
      kestrel_->WaitForLogLine("status \"Monitoring game...\"", 30000ms);
  ASSERT_TRUE(monitoring) << kestrel_->LogText();
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> all;
    std::ifstream in(kestrel_->LogPath());
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  }();
  std::optional<std::uint64_t> chosen, reset, found, located;
  int resets = 0;
  for (const std::string& line : lines) {
    const std::string event = line.substr(line.find(' ') + 1);
    if (event.starts_with("window 0x") && !chosen) chosen = TimeOf(line);
    if (event.starts_with("zoom-reset ")) {
      ++resets;
      reset = TimeOf(line);
    }
    if (event == "status \"Monitoring game...\"" && !found) found = TimeOf(line);
    if (event.starts_with("located ") && !located) located = TimeOf(line);
  }
  ASSERT_TRUE(chosen && reset && found) << kestrel_->LogText();
  EXPECT_EQ(resets, 1) << kestrel_->LogText();
  EXPECT_GE(*reset - *chosen, 3000u) << kestrel_->LogText();
  EXPECT_GT(*found, *reset) << kestrel_->LogText();
  // At 125 % the game was not found; at 100 % it was.
  ASSERT_TRUE(located);
  EXPECT_GT(*located, *reset) << kestrel_->LogText();
  EXPECT_FALSE(Events("status \"searching for game area\"").empty()) << kestrel_->LogText();
}

TEST_F(PracticePlayTest, AMouseHeldStillStopsAutoPlayAndClosingTheBrowserEndsIt) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  Settings settings;
  settings.playSpeed = 1;
  ASSERT_NO_FATAL_FAILURE(StartKestrel(settings));
  ASSERT_TRUE(kestrel_->WaitForLogLine("status \"Monitoring game...\"", kFindBound))
      << kestrel_->LogText();
  ASSERT_TRUE(Click(kAutoPlayPlace));
  ASSERT_TRUE(WaitFor([&] { return Events("click ").size() >= 3; }, 20000ms))
      << kestrel_->LogText();
  // The press goes in between two of Kestrel's clicks, which come a second
  // apart: one made during Kestrel's own press (its line is written just
  // before it) would be let go by Kestrel's release, for the X server keeps
  // one state per button for all synthesised input.
  std::this_thread::sleep_for(150ms);

  // The user presses the primary button on an empty part of the screen and
  // holds it still.
  const Point still{1500, 900};
  ASSERT_TRUE(D().MoveCursor(still));
  ASSERT_TRUE(D().SendButton(MouseButton::kLeft, true));
  const bool stopped =
      kestrel_->WaitForLogLine("autoplay off reason=mouse-held", 15000ms).has_value();
  D().SendButton(MouseButton::kLeft, false);
  ASSERT_TRUE(stopped) << kestrel_->LogText();

  // Playing again, the browser goes away.
  ASSERT_TRUE(Click(kAutoPlayPlace));
  ASSERT_TRUE(WaitFor([&] { return Events("autoplay on").size() == 2; }, kActBound))
      << kestrel_->LogText();
  session_->CloseBrowser();
  EXPECT_TRUE(kestrel_->WaitForLogLine("autoplay off reason=window-gone", kActBound))
      << kestrel_->LogText();
  EXPECT_TRUE(kestrel_->WaitForLogLine("status \"Game Not Found\"", kActBound))
      << kestrel_->LogText();
}

TEST_F(PracticePlayTest, AutoPlaysInFirefoxToo) {
  ASSERT_NO_FATAL_FAILURE(OpenPage(BrowserKind::kFirefox));
  Settings settings;
  settings.playSpeed = 1;
  ASSERT_NO_FATAL_FAILURE(StartKestrel(settings));
  PlayAndCompare(20s, 3, std::nullopt, "e2e-firefox.png");
}

}  // namespace
}  // namespace kestrel::e2e
