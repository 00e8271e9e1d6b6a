// kestrel-demo: Kestrel plays the practice page on a virtual display, the
// way a user would have it play: Xvfb with openbox, the page in Chromium (or
// Firefox), Kestrel beside it, AutoPlay clicked. It prints what the page
// says next to what Kestrel counted, and saves a picture of the screen.
// The same run measures Kestrel's own cost (--measure), soaks it for an hour
// (--soak) or runs it under valgrind's memcheck (--valgrind).
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/counting_rule.h"
#include "screen/screen_mode.h"
#include "tests/e2e/support/kestrel_program.h"
#include "tests/e2e/support/practice_session.h"
#include "tests/e2e/support/process_usage.h"

namespace {

using namespace std::chrono_literals;
using namespace kestrel;
using namespace kestrel::e2e;

// A signal handler may write just a few kinds of object, and this is one of them. The waiting
// loops poll it.
volatile std::sig_atomic_t interrupted = 0;

struct DemoOptions {
  int seconds = 60;
  // Lets --soak choose its own length without overruling a --seconds that was given.
  bool secondsGiven = false;
  BrowserKind browser = BrowserKind::kChromium;
  int seed = 7;
  std::string out = "out";
  std::string page = KESTREL_PRACTICE_WEB;
  // 0 leaves the monitoring stretch out.
  int measureSeconds = 0;  // --measure: seconds of monitoring measured first
  bool soak = false;       // resident memory and CPU every minute; an hour
  bool valgrind = false;   // Kestrel under valgrind's memcheck
};

constexpr int kSoakSeconds = 3600;
constexpr const char* kValgrind = "/usr/bin/valgrind";

const char* const kUsage =
    "Usage: kestrel-demo [--seconds N] [--browser chromium|firefox] [--seed N] [--out DIR]\n"
    "                    [--page DIR] [--measure N] [--soak] [--valgrind]\n"
    "\n"
    "Starts a virtual display (Xvfb, 1920 x 1080, with openbox), opens the practice page\n"
    "in the browser, starts Kestrel beside it, clicks its AutoPlay button and lets it play\n"
    "for N seconds (60 by default). Then prints what the page records next to what\n"
    "Kestrel counted, and saves DIR/demo.png (a picture of the screen) and DIR/demo.log\n"
    "(Kestrel's event log); DIR is out/ by default. Everything it starts, it stops.\n"
    "Exits with 0 when Kestrel's counts agree with the page and no click missed.\n"
    "\n"
    "  --measure N  first lets Kestrel only monitor the game for N seconds; prints its\n"
    "               CPU time (% of one core) and resident memory while monitoring and\n"
    "               while playing\n"
    "  --soak       plays for an hour (unless --seconds says otherwise) and prints\n"
    "               Kestrel's resident memory and CPU every minute\n"
    "  --valgrind   runs Kestrel under valgrind's memcheck (slow: Kestrel plays at a\n"
    "               fraction of its pace); the report goes to DIR/valgrind.log and its\n"
    "               leak and error summary is printed\n";

// Stores the number when the whole text is one within low and high; otherwise returns false and
// leaves *value as it was, so a default survives.
bool ParseNumber(std::string_view text, int low, int high, int* value) {
  try {
    std::size_t used = 0;
    const int n = std::stoi(std::string(text), &used);
    // stoi stops at the first character it cannot use: "12x" gives 12 with used at 2, and the
    // length comparison refuses it.
    if (used != text.size() || n < low || n > high) return false;
    *value = n;
    return true;
  } catch (...) {
    // stoi throws for text without a number and for one too large for an int; both end as false.
    return false;
  }
}

// Returns 1 so that callers can report and leave in one statement. An unknown argument exits with
// 2 instead.
int Fail(const std::string& text) {
  std::fprintf(stderr, "kestrel-demo: %s\n", text.c_str());
  return 1;
}

// Goes through the log events from the start and keeps the latest match; the result is empty when
// there is none.
std::string Last(const KestrelProgram& kestrel, const std::string& start) {
  std::string last;
  for (const std::string& e : kestrel.LogEvents()) {
    if (e.starts_with(start)) last = e;
  }
  return last;
}

// The start given should end in a space, as in "click ", so that longer words with the same
// beginning are not counted.
int Count(const KestrelProgram& kestrel, const std::string& start) {
  int n = 0;
  for (const std::string& e : kestrel.LogEvents()) n += e.starts_with(start);
  return n;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

double Megabytes(std::int64_t kib) {
  return static_cast<double>(kib) / 1024.0;
}

// Kestrel's cost from one moment of the run to another.
struct Stretch {
  // The first of two readings and the moment it was taken. PrintStretch takes the second one and
  // reports the difference.
  ProcessUsage from;
  Clock::time_point at;
};

// Gives nothing when the usage cannot be read. PrintStretch accepts that and says so, so callers
// need no check of their own.
std::optional<Stretch> BeginStretch(KestrelProgram& kestrel) {
  const std::optional<ProcessUsage> now = ReadProcessUsage(kestrel.Process().Pid());
  if (!now) return std::nullopt;
  return Stretch{*now, Clock::now()};
}

void PrintStretch(KestrelProgram& kestrel, const std::optional<Stretch>& stretch,
                  const char* what) {
  const std::optional<ProcessUsage> now = ReadProcessUsage(kestrel.Process().Pid());
  if (!stretch || !now) {
    std::printf("  %s: Kestrel's /proc entry could not be read\n", what);
    return;
  }
  const double wall = SecondsSince(stretch->at);
  std::printf("  %s: CPU %.2f %% of one core over %.0f s; resident %.1f MB, peak %.1f MB\n", what,
              CpuPercent(stretch->from, *now, wall), wall, Megabytes(now->rssKiB),
              Megabytes(now->peakRssKiB));
  // Output to a pipe or file is buffered, so without the flush a line could show up long after its
  // moment.
  std::fflush(stdout);
}

// Sleeps until `until`, waking for Ctrl+C; false when interrupted.
bool SleepUntil(Clock::time_point until) {
  while (Clock::now() < until && !interrupted) std::this_thread::sleep_for(200ms);
  // Looked at again because the loop also ends when the time is up; an interrupt during the last
  // 200 ms nap still counts.
  return !interrupted;
}

// The lines of valgrind's report that sum it up (one summary for each
// process it followed, named by its process id), and how many frames of the
// errors and leaks it lists lie in Kestrel's own code.
void PrintValgrindSummary(const std::string& reportFile) {
  std::ifstream in(reportFile);
  if (!in) {
    std::printf("  valgrind wrote no report at %s\n", reportFile.c_str());
    return;
  }
  std::printf("  valgrind (%s):\n", reportFile.c_str());
  int ownFrames = 0;
  for (std::string line; std::getline(in, line);) {
    // Adds one for each line that names the namespace, so a function that appears in several
    // stacks is counted each time.
    ownFrames += line.find("kestrel::") != std::string::npos;
    for (const char* key :
         {"definitely lost:", "indirectly lost:", "possibly lost:", "ERROR SUMMARY:"}) {
      if (line.find(key) != std::string::npos) std::printf("    %s\n", line.c_str());
    }
  }
  std::printf("    frames in Kestrel's own code among the errors and leaks: %d\n", ownFrames);
}

// Writes the page's log to `file`; returns the number of clicks in it that
// hit no button.
int SavePageLog(const PracticeSession& page, const std::string& file) {
  std::ofstream out(file);
  int misses = 0;
  for (const std::string& line : page.PageLog()) {
    out << line << '\n';
    // The space before the word keeps a line ending in, say, "dismiss" from counting.
    misses += line.ends_with(" miss");
  }
  return misses;
}

// A normal run gets the default launch options. With --valgrind the launcher is filled in and the
// time allowed for starting grows to five minutes.
LaunchOptions LaunchFor(const DemoOptions& o) {
  LaunchOptions launch;
  if (!o.valgrind) return launch;
  // The log file named here is the one PrintValgrindSummary reads after Kestrel has ended, so the
  // two paths must stay the same.
  launch.launcher = {kValgrind,           "--tool=memcheck",
                     "--leak-check=full", "--show-leak-kinds=definite,indirect",
                     "--num-callers=30",  "--log-file=" + o.out + "/valgrind.log"};
  // Under memcheck Kestrel starts and reads many times slower.
  launch.startBound = 300000ms;
  return launch;
}

// Plays the demo; its exit status.
int PlayDemo(const DemoOptions& o, const std::string& folder) {
  SessionOptions session;
  session.browser = o.browser;
  session.pageFolder = o.page;
  // The page logs each click, so a click that hit no button can be found.
  session.query = "seed=" + std::to_string(o.seed) + "&log=1";
  session.folder = folder;
  const char* browserName = o.browser == BrowserKind::kChromium ? "Chromium" : "Firefox ESR";
  std::printf("Kestrel demo: the practice page in %s on a virtual display, Kestrel beside it\n",
              browserName);
  std::fflush(stdout);
  // The session is declared before Kestrel and so destroyed after it: on each return below,
  // Kestrel goes first and the display it runs on last.
  PracticeSession page(session);
  // An empty Problem() means that the start succeeded; the rest of the function relies on it.
  if (!page.Problem().empty()) return Fail(page.Problem());
  std::printf("  display %s: the page shows (seed %d)\n", page.Display().c_str(), o.seed);

  Settings settings;
  settings.playSpeed = 1;
  const LaunchOptions launch = LaunchFor(o);
  KestrelProgram kestrel(page.Display(), folder, settings, launch);
  if (!kestrel.Problem().empty()) return Fail(kestrel.Problem());
  // Nothing is measured or clicked until Kestrel reports that it has the game. Under valgrind this
  // wait gets the same long bound as the start.
  const std::optional<std::string> found = kestrel.WaitForLogLine(
      "status \"Monitoring game...\"", o.valgrind ? launch.startBound : 15000ms);
  if (!found) return Fail("Kestrel did not find the game; its log:\n" + kestrel.LogText());
  std::printf("  Kestrel found the game: \"Monitoring game...\"\n");

  if (o.measureSeconds > 0) {
    std::printf("  Kestrel monitors the game for %d s before it plays\n", o.measureSeconds);
    std::fflush(stdout);
    const std::optional<Stretch> monitoring = BeginStretch(kestrel);
    // 130 is the shell's convention for a program ended by Ctrl+C, 128 plus signal number 2.
    // SIGTERM sets the same flag and so gives the same status.
    if (!SleepUntil(Clock::now() + std::chrono::seconds(o.measureSeconds))) return 130;
    PrintStretch(kestrel, monitoring, "monitoring");
  }

  // A click alone proves nothing, so the log line must confirm it. When the click itself fails,
  // the wait is skipped.
  if (!kestrel.ClickButton(page.Desktop(), kAutoPlayPlace) ||
      !kestrel.WaitForLogLine("autoplay on", o.valgrind ? 60000ms : 10000ms)) {
    return Fail("AutoPlay did not start; its log:\n" + kestrel.LogText());
  }
  std::printf("  AutoPlay clicked; Kestrel plays for %d s (Ctrl+C ends the demo)\n", o.seconds);
  std::fflush(stdout);
  const std::optional<Stretch> playing = BeginStretch(kestrel);
  // The start of the current minute. It moves on after each report, while playing keeps the start
  // of the whole run.
  std::optional<Stretch> minute = playing;
  std::int64_t firstMinuteRssKiB = 0;
  const auto end = Clock::now() + std::chrono::seconds(o.seconds);
  auto nextReport = Clock::now() + 10s;
  auto nextMinute = Clock::now() + 60s;
  // The header has no step: minutes goes up in the body when a minute has passed, while the loop
  // itself turns about every 200 ms.
  for (int minutes = 1; Clock::now() < end && !interrupted;) {
    std::this_thread::sleep_for(200ms);
    if (o.soak && Clock::now() >= nextMinute) {
      // The minutes keep to the wall clock, however long reading the page takes.
      nextMinute += 60s;
      const std::optional<ProcessUsage> now = ReadProcessUsage(kestrel.Process().Pid());
      // Taken next to the usage reading and before the page is asked, so the next minute's CPU
      // share is divided by the time between the two readings.
      const Clock::time_point at = Clock::now();
      if (now && minute) {
        const double cpu = CpuPercent(minute->from, *now, SecondsSince(minute->at));
        // The baseline for the comparison at the end. It stays 0 when the first reading failed,
        // and the comparison is then left out.
        if (minutes == 1) firstMinuteRssKiB = now->rssKiB;
        const std::optional<PageTruth> t = page.Truth();
        // A page that cannot be read shows as -1 spins, so the memory and CPU figures are still
        // printed.
        std::printf("    minute %3d: resident %6.1f MB, CPU %5.2f %% | page: spins %lld | %s\n",
                    minutes, Megabytes(now->rssKiB), cpu,
                    t ? static_cast<long long>(t->spins) : -1LL,
                    Last(kestrel, "counters ").c_str());
        std::fflush(stdout);
        minute = Stretch{*now, at};
      }
      // Counts even when a reading failed, so the printed number stays the minute of the run.
      ++minutes;
    }
    // The short report every ten seconds is for normal runs; a soak prints its minutes instead.
    if (!o.soak && Clock::now() >= nextReport) {
      nextReport += 10s;
      const std::optional<PageTruth> t = page.Truth();
      if (t) {
        std::printf("    page: spins %lld, balance %lld | Kestrel: %s\n",
                    static_cast<long long>(t->spins), static_cast<long long>(t->coins),
                    Last(kestrel, "counters ").c_str());
        std::fflush(stdout);
      }
    }
  }
  if (interrupted) {
    // Everything started stops as the session and Kestrel go.
    std::printf("  interrupted: stopping Kestrel, the browser and the display\n");
    // Leaves before the comparison, so an interrupted run writes no screenshot or logs to the
    // output folder and gives no verdict.
    return 130;
  }
  // Printed before the picture and the stopping clicks, so the waits they need do not thin out the
  // CPU figure.
  if (o.measureSeconds > 0 || o.soak) PrintStretch(kestrel, playing, "playing");
  if (o.soak && firstMinuteRssKiB > 0) {
    const std::optional<ProcessUsage> now = ReadProcessUsage(kestrel.Process().Pid());
    if (now) {
      std::printf("  resident memory: %.1f MB after the first minute, %.1f MB at the end\n",
                  Megabytes(firstMinuteRssKiB), Megabytes(now->rssKiB));
    }
  }
  // The picture shows the slot machine, when it comes round within a moment.
  WaitFor(
      [&] {
        // The result of this wait is not used: after three seconds the picture is taken whatever
        // the page shows.
        const std::optional<PageTruth> t = page.Truth();
        return t && t->screen == kPlayScreen;
      },
      3000ms);
  page.SaveScreenshot(o.out + "/demo.png");
  // Stop: the pointer may be away on the game for one of Kestrel's clicks.
  bool stopped = false;
  // Tries up to eight times, waiting 1.5 s each time, or 10 s under valgrind, so a missed STOP
  // costs at most about 12 or 80 s of waiting.
  for (int attempt = 0; attempt < 8 && !stopped; ++attempt) {
    // The click's own result is ignored, because the log line decides whether AutoPlay has
    // stopped.
    kestrel.ClickButton(page.Desktop(), kAutoPlayPlace);
    stopped = kestrel.WaitForLogLine("autoplay off reason=button", o.valgrind ? 10000ms : 1500ms)
                  .has_value();
  }
  // Let the page come back to its play screen and Kestrel read it.
  WaitFor(
      [&] {
        const std::optional<PageTruth> t = page.Truth();
        return t && t->screen == kPlayScreen;
      },
      20000ms);
  // The counters are read from Kestrel's log, so it needs time to take in the last screen and
  // write them before the two sides are compared.
  std::this_thread::sleep_for(o.valgrind ? 15000ms : 3000ms);

  // The page's record is taken after AutoPlay was told to stop and the pause has passed, so that
  // neither side is still counting.
  const std::optional<PageTruth> truth = page.Truth();
  const std::optional<std::vector<StartPoint>> history = page.History();
  // Without overwrite_existing the copy would fail when an earlier run has left a demo.log in the
  // same folder.
  std::filesystem::copy_file(kestrel.LogPath(), o.out + "/demo.log",
                             std::filesystem::copy_options::overwrite_existing);
  if (o.valgrind) {
    // A terminated program still gets memcheck's leak check; it takes a while.
    kestrel.Process().Signal(SIGTERM);
    // The summary must wait for the exit, since memcheck writes its leak totals when the program
    // ends.
    kestrel.Process().Wait(300000ms);
    PrintValgrindSummary(o.out + "/valgrind.log");
  }
  // Saved before the check on the next line, so the click log is there to look at even when the
  // page's record could not be read.
  const int missesLogged = SavePageLog(page, o.out + "/page.log");
  if (!truth || !history) return Fail("the page's record could not be read");
  // Runs the page's own history through Kestrel's counting rule, so that like is compared with
  // like. The page's plain count of spins can differ and is printed separately.
  const CounterTally expected = CountStartPoints(*history);
  // When the log has no counters line, sscanf gets an empty string and changes neither value, so
  // the table shows -1 spins.
  int spins = -1, coins = 0;
  std::sscanf(Last(kestrel, "counters ").c_str(), "counters spins=%d coins=%d", &spins, &coins);

  std::printf("\n  %-34s %12s %12s\n", "", "the page", "Kestrel");
  std::printf("  %-34s %12lld %12d\n", "spins (Kestrel's counting rule)",
              static_cast<long long>(expected.spins), spins);
  std::printf("  %-34s %12lld %12d\n", "coins won or lost since counting",
              static_cast<long long>(expected.coins), coins);
  std::printf("  %-34s %12lld %12d\n", "clicks", static_cast<long long>(truth->clicks),
              Count(kestrel, "click "));
  std::printf("  %-34s %12lld\n", "clicks that hit no button",
              static_cast<long long>(truth->misses));
  std::printf("  %-34s %12lld\n", "spins made (the page's count)",
              static_cast<long long>(truth->spins));
  std::printf("  %-34s %12lld\n", "balance", static_cast<long long>(truth->coins));
  // A click of Kestrel's can lose the pointer to the demo's own click on
  // STOP, so the click counts may differ by that; the counters may not.
  const bool agree = expected.spins == spins && expected.coins == coins && truth->misses == 0 &&
                     truth->clicks <= Count(kestrel, "click ") && stopped;
  // With 40 clicks in Kestrel's log, 39 on the page still agree, but 41 do not: the page would
  // have had a click that Kestrel never made. A STOP that was never confirmed also counts as
  // disagreement.
  std::printf("\n  %s\n", agree ? "Kestrel's counts agree with the page, and no click missed."
                                : "Kestrel's counts and the page DISAGREE.");
  std::printf("  screenshot: %s/demo.png, Kestrel's log: %s/demo.log, the page's: %s/page.log\n",
              o.out.c_str(), o.out.c_str(), o.out.c_str());
  // This number comes from the lines of the page's log, whereas the verdict uses the page's own
  // count of misses.
  if (missesLogged > 0) {
    std::printf("  the clicks that hit no button are the page log's \"miss\" lines\n");
  }
  return agree ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  DemoOptions o;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // An option that needs a value but comes last matches no branch that takes one. It ends up as
    // an unknown argument, with the usage text and status 2.
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--seconds" && hasValue) {
      // ++i uses up the value as well, so the loop does not take it for the next option.
      if (!ParseNumber(args[++i], 5, 86400, &o.seconds)) return Fail("--seconds takes 5 to 86400");
      o.secondsGiven = true;
    } else if (a == "--measure" && hasValue) {
      if (!ParseNumber(args[++i], 5, 3600, &o.measureSeconds)) {
        return Fail("--measure takes 5 to 3600");
      }
    } else if (a == "--soak") {
      o.soak = true;
    } else if (a == "--valgrind") {
      o.valgrind = true;
    } else if (a == "--seed" && hasValue) {
      if (!ParseNumber(args[++i], 0, 1 << 30, &o.seed)) return Fail("--seed takes a number");
    } else if (a == "--browser" && hasValue) {
      const std::string_view b = args[++i];
      if (b == "chromium") {
        o.browser = BrowserKind::kChromium;
      } else if (b == "firefox") {
        o.browser = BrowserKind::kFirefox;
      } else {
        return Fail("--browser takes chromium or firefox");
      }
    } else if (a == "--out" && hasValue) {
      o.out = std::string(args[++i]);
    } else if (a == "--page" && hasValue) {
      o.page = std::string(args[++i]);
    } else {
      std::fprintf(stderr, "kestrel-demo: unknown argument '%s'\n%s", std::string(a).c_str(),
                   kUsage);
      return 2;
    }
  }
  // Checked before anything is started, so a wrong folder fails at once and leaves nothing to
  // stop.
  if (!std::filesystem::exists(o.page + "/index.html")) {
    return Fail("no practice page in " + o.page + " (build the target practice-web)");
  }
  // Decided after all arguments are read, so --soak and --seconds may come in either order.
  if (o.soak && !o.secondsGiven) o.seconds = kSoakSeconds;
  if (o.valgrind && access(kValgrind, X_OK) != 0) {
    return Fail(std::string("--valgrind needs ") + kValgrind + " (apt-get install valgrind)");
  }
  // The handlers just set the flag. PlayDemo then returns in the normal way, and its destructors
  // stop what was started; the default action would end the process without them.
  std::signal(SIGINT, [](int) { interrupted = 1; });
  std::signal(SIGTERM, [](int) { interrupted = 1; });

  // The process id keeps the working folders of two demos running at the same time apart.
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("kestrel-demo-" + std::to_string(::getpid())))
          .string();
  // The screenshot, the logs and valgrind's report go here, so the folder must exist before the
  // play starts. One that is already there is no error.
  std::filesystem::create_directories(o.out);
  // By the time this returns, the session and Kestrel are destroyed, so the folder they worked in
  // can be removed.
  const int status = PlayDemo(o, folder);
  std::error_code ec;
  // With an error code the call does not throw when something cannot be deleted, and the demo's
  // status is returned unchanged.
  std::filesystem::remove_all(folder, ec);
  return status;
}
