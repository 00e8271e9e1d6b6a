// The event log's line formats, which the end-to-end tests parse.
#include "app/event_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "tests/support/event_log_lines.h"

namespace kestrel {
namespace {

// A stream buffer that counts how often it is flushed.
class CountingBuffer : public std::stringbuf {
 public:
  int syncs = 0;

 protected:
  // Flushing an ostream reaches its buffer through this virtual function, so the count equals the
  // number of flushes and not of writes.
  int sync() override {
    ++syncs;
    return std::stringbuf::sync();
  }
};

TEST(EventLog, EveryEventsLine) {
  VirtualClock clock;
  EventLog log(clock);
  std::ostringstream out;
  log.WriteTo(&out);
  clock.Advance(1234);
  log.Status("Monitoring game...");
  // The title contains quotes of its own. They are written with a backslash before them, so the
  // reader can tell them from the one that ends the field.
  log.Window(0x4a00007, "Plumkin \"Slots\" - Chromium");
  log.NoWindow();
  log.Located(8, {154, 354});
  log.State("............X.........", 200, 25000);
  log.Hint(12, {536, 808});
  log.Hint(21, {-1, -1});
  log.Click({530, 812});
  log.ClickSkipped({530, 812}, 0x600001);
  log.Counters(3, -600);
  log.AutoPlayOn();
  // Each line begins with the clock's milliseconds at the time of the call, so the events from
  // here on carry 1234 + 3600000 = 3601234.
  clock.Advance(3600000);
  log.AutoPlayOff(StopReason::kTimeLimit);
  log.ZoomReset(0x4a00007);
  log.TickerError("Failed to download ticker file");
  log.DisplayLost();
  log.SettingsUnusable("/home/u/.config/kestrel/Wrenfield.ini cannot be read");
  const std::string expected =
      "1234 status \"Monitoring game...\"\n"
      "1234 window 0x4a00007 \"Plumkin \\\"Slots\\\" - Chromium\"\n"
      "1234 window none\n"
      "1234 located mode=8 origin=154,354\n"
      "1234 state ............X......... bet=200 coins=25000\n"
      "1234 hint 12 536,808\n"
      "1234 hint 21 -1,-1\n"
      "1234 click 530,812\n"
      "1234 click-skipped 530,812 covered-by=0x600001\n"
      "1234 counters spins=3 coins=-600\n"
      "1234 autoplay on\n"
      "3601234 autoplay off reason=time-limit\n"
      "3601234 zoom-reset 0x4a00007\n"
      "3601234 ticker error \"Failed to download ticker file\"\n"
      "3601234 display lost\n"
      "3601234 settings unusable \"/home/u/.config/kestrel/Wrenfield.ini cannot be read\"\n";
  EXPECT_EQ(out.str(), expected);
  // The tests' reader of the log takes every one of these lines.
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    // IsEventLine takes an event without its time, so the line is cut after the first space: "1234
    // autoplay on" becomes "autoplay on".
    EXPECT_TRUE(testing::IsEventLine(line.substr(line.find(' ') + 1))) << line;
  }
}

// The last entry is a well-formed hint with a word after it, which shows that the reader has to
// match the whole line and not just its beginning.
TEST(EventLog, TheTestsReaderRefusesMalformedLines) {
  for (const char* event :
       {"status Monitoring", "status \"open", "window 0xZZ \"t\"", "located mode=8 origin=1;2",
        "state ...X bet=0 coins=0", "click 5", "autoplay off reason=", "autoplay off",
        "counters spins=1", "zoom-reset 0x", "hint 12 536,808 extra"}) {
    EXPECT_FALSE(testing::IsEventLine(event)) << event;
  }
}

TEST(EventLog, OffUntilGivenAStream) {
  VirtualClock clock;
  EventLog log(clock);
  EXPECT_FALSE(log.Enabled());
  // An event that comes while there is no stream is dropped, not kept: it does not turn up in the
  // stream attached next.
  log.Status("nobody hears this");
  std::ostringstream out;
  log.WriteTo(&out);
  EXPECT_TRUE(log.Enabled());
  log.WriteTo(nullptr);
  log.Status("nor this");
  EXPECT_EQ(out.str(), "");
}

TEST(EventLog, EachLineIsFlushed) {
  VirtualClock clock;
  EventLog log(clock);
  CountingBuffer buffer;
  std::ostream out(&buffer);
  log.WriteTo(&out);
  log.AutoPlayOn();
  EXPECT_EQ(buffer.syncs, 1);
  log.Click({1, 2});
  EXPECT_EQ(buffer.syncs, 2);
}

TEST(EventLog, ToAFile) {
  VirtualClock clock;
  EventLog log(clock);
  // The process id in the folder's name keeps test processes that run at the same time out of each
  // other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kestrel-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "events.log";
  ASSERT_TRUE(log.Open(file));
  log.AutoPlayOn();
  std::ifstream in(file);
  std::string line;
  ASSERT_TRUE(std::getline(in, line)) << "readable while the log is still open";
  EXPECT_EQ(line, "0 autoplay on");

  // The log was on until this call. A failed Open leaves it off; it does not go on writing to the
  // earlier file.
  EXPECT_FALSE(log.Open(dir / "no-such-folder" / "events.log"));
  EXPECT_FALSE(log.Enabled());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrel
