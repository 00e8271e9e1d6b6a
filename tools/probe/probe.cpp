/*
 * Turns command-line arguments into one answer about the game: a report on its screen or a list of
 * windows. RunProbe parses the arguments, loads the settings and picks a desktop, either a
 * simulated one whose window holds the picture or a live one opened by the connector. Both kinds
 * go through the same Report, so a picture and a live window are searched and read by the same
 * code. A live answer is gathered in string streams and copied out only once the connection is
 * known to have lasted, while a picture's report goes straight to the output.
 */
#include "probe.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <tuple>

#include "app/screen_options_of.h"
#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/sim/sim_desktop.h"
#include "recog/bmp_reader.h"
#include "recog/cx_image.h"
#include "screen/game_screen.h"
#include "screen/nearest_miss.h"
#include "screen/window_discovery.h"
#include "settings/config.h"
#include "settings/settings.h"

namespace kestrel {
namespace {

// The output lines, their order and the exit statuses described here mirror Report, ListWindows
// and RunProbe, so a change there needs one here.
constexpr const char* kUsage =
    "Usage: kestrel-probe [--settings FILE] [--annotate OUT.bmp] [--explain] IMAGE.bmp\n"
    "       kestrel-probe [--settings FILE] [--annotate OUT.bmp] [--explain] --live\n"
    "       kestrel-probe --windows\n"
    "\n"
    "Shows what Kestrel sees in a picture of the game's browser window: the picture\n"
    "is taken as the whole window, the game is searched for region by region (the\n"
    "four quarters and the two middle strips) until a screen is recognised, and the\n"
    "screen is read once. With --live the same is done on the real desktop (X11,\n"
    "from $DISPLAY), in the window Kestrel would take for the game's. Prints, one\n"
    "per line:\n"
    "  mode: N          the game screen (1-11; 0 when none was found)\n"
    "  origin: X,Y      where the game sits in the window\n"
    "  state: ...       22 characters, X for each button that can be pressed\n"
    "  bet: N           the bet and the coin balance as read at that origin\n"
    "  coins: N\n"
    "  red-mark: yes|no\n"
    "  picks: X,Y ...   pick markers found (space-separated, empty when none)\n"
    "  choices: X,Y ... places offered on the choose-one screen\n"
    "  chosen: N        which choice would be taken (-1: none)\n"
    "When no screen is found only mode, origin and state are printed.\n"
    "\n"
    "Options:\n"
    "  --live             read the game from the window on the desktop that Kestrel\n"
    "                     would choose, instead of from a picture\n"
    "  --windows          list the desktop's windows, topmost first, one per line:\n"
    "                     id, class, title, left,top width x height, and whether it\n"
    "                     may hold the game or why it is skipped; the first\n"
    "                     candidate is where Kestrel looks for the game\n"
    "  --settings FILE    read preferences (stake, bucket, creature) from FILE, a\n"
    "                     Wrenfield.ini; without it the defaults are used\n"
    "  --annotate OUT.bmp write the picture with every searched rectangle outlined\n"
    "                     in green and every match in red\n"
    "  --explain          for every reference image searched and not found, print\n"
    "                     where it came closest, how many pixels differed there and\n"
    "                     the largest channel difference (slow on large pictures)\n"
    "  -h, --help         show this text\n"
    "\n"
    "The picture must be a BMP file of more than 450 x 400 pixels, as a browser\n"
    "window would be; the game inside it must show at 100 % zoom.\n"
    "Exit status: 0 a screen was found (with --windows: a candidate window), 1 none\n"
    "was, 2 bad input, no X display, or the X display was lost before the answer\n"
    "was complete (then only that is said, on standard error).\n";

// What Report and ListWindows return when the desktop's connection was lost
// before their answer was complete; the caller says so and exits with 2.
constexpr int kLost = -1;

// Filled by Parse alone. The image stays empty in the two desktop modes, and an empty settingsFile
// or annotateFile means that the step is left out.
struct Options {
  std::string image;
  std::string settingsFile;
  std::string annotateFile;
  bool explain = false;
  bool live = false;
  bool windows = false;
};

// Puts a space before each point but the first, so (3,4) and (10,20) give "3,4 10,20" and an empty
// list gives an empty string.
std::string PointList(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) {
    if (!text.empty()) text += ' ';
    text += std::to_string(p.x) + ',' + std::to_string(p.y);
  }
  return text;
}

// Parses the arguments; false with a message in `problem` on bad usage.
bool Parse(const std::vector<std::string>& args, Options& o, std::string& problem, bool& help) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, so "--settings --live" names a file called
    // --live. Advancing i here keeps the loop from treating the value as an argument of its own.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        problem = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    // Returns at once, so the arguments after it are not looked at and the checks below the loop
    // are skipped; a mistake before it is still reported as one.
    if (a == "-h" || a == "--help") {
      help = true;
      return true;
    }
    if (a == "--settings") {
      if (!value(o.settingsFile)) return false;
    } else if (a == "--annotate") {
      if (!value(o.annotateFile)) return false;
    } else if (a == "--explain") {
      o.explain = true;
    } else if (a == "--live") {
      o.live = true;
    } else if (a == "--windows") {
      o.windows = true;
    } else if (!a.empty() && a[0] == '-') {
      problem = "unknown option " + a;
      return false;
    } else if (o.image.empty()) {
      o.image = a;
    } else {
      problem = "more than one picture given";
      return false;
    }
  }
  // The modes are compared only after the loop, so the order in which the arguments were given
  // does not matter.
  if (o.live && o.windows) {
    problem = "--live and --windows go alone";
  } else if ((o.live || o.windows) && !o.image.empty()) {
    problem = std::string(o.live ? "--live" : "--windows") + " reads the desktop, not a picture";
  } else if (!o.live && !o.windows && o.image.empty()) {
    problem = "no picture given";
  }
  return problem.empty();
}

// Works from the searches that PixelTests recorded, so recording has to be switched on before the
// screen is located. Each region is captured again to measure how near the reference came.
void Explain(PixelTests& pixels, std::ostream& out) {
  // The key is the image number and the rectangle, so a search made repeatedly is reported once.
  // The tolerance is not part of it: the first recorded miss decides which one is used.
  std::set<std::tuple<int, std::int32_t, std::int32_t, std::int32_t, std::int32_t>> done;
  for (const PixelTests::SearchRecord& s : pixels.Searches()) {
    // The test for a hit comes first, so a hit does not enter the set and a miss of the same image
    // in the same place is still reported.
    if (s.found ||
        !done.insert({s.number, s.rect.left, s.rect.top, s.rect.right, s.rect.bottom}).second) {
      continue;
    }
    const Bitmap area = pixels.CaptureRegion(s.rect);
    const Bitmap& reference = pixels.References().Get(s.number);
    out << "miss: image " << s.number << " in " << s.rect.left << ',' << s.rect.top << '-'
        << s.rect.right << ',' << s.rect.bottom << " (tolerance " << s.tolerance << "): ";
    if (reference.Empty()) {
      out << "no such image\n";
      continue;
    }
    const std::optional<NearestMiss> miss =
        FindNearestMiss(ViewOf(area), ViewOf(reference), s.tolerance);
    if (!miss) {
      out << "larger than the searched rectangle\n";
      continue;
    }
    // The miss is relative to the captured area, so the rectangle's corner is added: a miss at 7,3
    // in a rectangle starting at 100,50 is printed as 107,53.
    out << "closest at " << s.rect.left + miss->topLeft.x << ',' << s.rect.top + miss->topLeft.y
        << ", " << miss->differing << " of " << miss->pixels
        << " pixels differ, largest channel difference " << miss->largestDifference << '\n';
  }
}

// Locates the game in the window Kestrel would choose on `desktop` and reads
// it once; the report goes to `out`, problems to `err`. The exit status. A
// desktop lost on the way leaves both for the caller to fill.
int Report(Desktop& desktop, const Settings& settings, const Options& o, std::ostream& out,
           std::ostream& err) {
  // The clock, the state and the references are handed to the screen and declared before it, so
  // they are destroyed after it.
  VirtualClock clock;
  PlayState state;
  ReferenceImages references;
  GameScreen screen(desktop, clock, state, references, {});
  screen.SetOptions(ScreenOptionsOf(settings));
  // Outlining, whole-window capture and recording are set before the first search, so that the
  // searches below are made with them.
  screen.Pixels().SetOutlineEverything(!o.annotateFile.empty());
  // The annotated picture shows the whole window.
  screen.SetWholeWindowCapture(!o.annotateFile.empty());
  screen.Pixels().SetRecordSearches(o.explain);

  constexpr int kSearchRegions = 6;
  bool found = false;
  // One call is made for each of the six regions, and the first hit ends the loop, so the window
  // is gone over once at most.
  for (int call = 0; call < kSearchRegions && !found; ++call) found = screen.LocateGameArea();

  // Whatever was found after the desktop went is not what the screen shows.
  if (desktop.ConnectionLost()) return kLost;

  int status = 1;
  if (found) {
    // Taken before anything is printed, so the mode, picks and choices below are the values after
    // this reading. The bet, the coins and the red mark are separate readings made while the lines
    // are written.
    const StateString s = screen.ReadState();
    out << "mode: " << state.screenMode << '\n'
        << "origin: " << screen.GameOrigin().x << ',' << screen.GameOrigin().y << '\n'
        << "state: " << s << '\n'
        << "bet: " << screen.ReadBet() << '\n'
        << "coins: " << screen.ReadCoins() << '\n'
        << "red-mark: " << (screen.IsRedMarkShown() ? "yes" : "no") << '\n'
        << "picks: " << PointList(state.pickList) << '\n'
        << "choices: " << PointList(state.choiceList) << '\n'
        << "chosen: " << state.chosenIndex << '\n';
    status = 0;
  } else {
    out << "mode: 0\norigin: 0,0\nstate: " << StateTemplate() << '\n';
    // For a picture this hint is left out; RunProbe has its own message for one that is too small.
    if (o.live && !screen.HasGameWindow()) {
      err << "kestrel-probe: no window on the desktop can hold the game (kestrel-probe --windows "
             "tells why)\n";
    }
  }
  // Asked a second time because the readings above come after the first check, and the connection
  // may have gone in between.
  if (desktop.ConnectionLost()) return kLost;
  if (o.explain) Explain(screen.Pixels(), out);
  // The report has already been written to out by now. A failed save replaces the status of the
  // search with 2, even when a screen was found.
  if (!o.annotateFile.empty() && !SaveBitmapFile(screen.Pixels().Annotated(), o.annotateFile)) {
    err << "kestrel-probe: cannot write " << o.annotateFile << '\n';
    return 2;
  }
  return status;
}

// Lists the desktop's top-level windows, topmost first, with the verdict of
// the window discovery on each. 0 when one of them is a candidate.
int ListWindows(Desktop& desktop, std::ostream& out) {
  // Cleared at the first candidate, so it marks the window where the game is looked for and also
  // decides the result: still true after the loop means no candidate, which gives 1.
  bool first = true;
  for (const WindowInfo& w : desktop.TopLevelWindows()) {
    const CandidateVerdict verdict = JudgeCandidate(w);
    // The prefix, up to 16 hex digits and the closing null take 19 bytes, so 24 are enough. Short
    // ids are padded to eight digits: 0x1a is printed as 0x0000001a.
    char id[24];
    std::snprintf(id, sizeof id, "0x%08llx", static_cast<unsigned long long>(w.id));
    // A window without a class name gets a dash, so that the class column is not left blank.
    out << id << ' ' << (w.className.empty() ? "-" : w.className) << " \"" << w.title << "\" "
        << w.outer.left << ',' << w.outer.top << ' ' << w.outer.Width() << 'x' << w.outer.Height()
        << ": ";
    if (verdict == CandidateVerdict::kCandidate) {
      out << (first ? "candidate, the game is looked for here" : "candidate") << '\n';
      first = false;
    } else {
      out << "skipped, " << VerdictText(verdict) << '\n';
    }
  }
  // Tested after the loop, since a list cut short by a lost connection must not count as an
  // answer.
  if (desktop.ConnectionLost()) return kLost;
  return first ? 1 : 0;
}

}  // namespace

int RunProbe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const DesktopConnector& connectLive) {
  Options o;
  std::string problem;
  bool help = false;
  if (!Parse(args, o, problem, help)) {
    err << "kestrel-probe: " << problem << " (try --help)\n";
    return 2;
  }
  if (help) {
    out << kUsage;
    return 0;
  }

  Settings settings;
  if (!o.settingsFile.empty()) {
    std::error_code ec;
    // Tested before loading, because loading gives the defaults for a missing file and a mistyped
    // name would go unnoticed. With the error_code argument a failed lookup returns false instead
    // of throwing. A file that exists but cannot be used only brings a warning, and the run goes
    // on.
    if (!std::filesystem::is_regular_file(o.settingsFile, ec)) {
      err << "kestrel-probe: no settings file " << o.settingsFile << '\n';
      return 2;
    }
    std::string unusable;
    LoadSettings(settings, CConfig(o.settingsFile), &unusable);
    if (!unusable.empty()) err << "kestrel-probe: " << unusable << "; using the default settings\n";
  }

  if (o.live || o.windows) {
    const char* option = o.live ? "--live" : "--windows";
    // Calling an empty std::function throws, so a build without a desktop backend has to be turned
    // away before the call.
    if (!connectLive) {
      err << "kestrel-probe: " << option
          << " needs the X11 desktop, which this build of kestrel-probe does not have\n";
      return 2;
    }
    std::string error, name;
    const std::unique_ptr<Desktop> desktop = connectLive(&error, &name);
    if (!desktop) {
      err << "kestrel-probe: " << option << ": " << error << '\n';
      return 2;
    }
    // Nothing goes out until the answer is known to be whole.
    std::ostringstream report, problems;
    // ListWindows has no messages of its own, so problems stays empty for --windows.
    const int status =
        o.windows ? ListWindows(*desktop, report) : Report(*desktop, settings, o, report, problems);
    if (status == kLost) {
      err << "kestrel-probe: " << option << ": lost the X display \"" << name
          << "\" (its server ended or closed the connection) before the answer was complete\n";
      return 2;
    }
    out << report.str();
    err << problems.str();
    return status;
  }

  BmpResult picture = ReadBmpFile(o.image);
  if (!picture.Ok()) {
    err << "kestrel-probe: cannot read " << o.image << ": " << picture.error << '\n';
    return 2;
  }
  // Copied before the bitmap is moved into the desktop below, because both numbers are still
  // needed after the move.
  const std::int32_t width = picture.bitmap.width, height = picture.bitmap.height;
  // The desktop has the size of the picture and the window covers it from 0,0, so desktop, window
  // and picture coordinates are the same.
  SimDesktop desktop({width, height});
  WindowInfo window;
  window.title = "kestrel-probe: " + o.image;
  window.className = "Picture";
  window.outer = {0, 0, width, height};
  window.visible = true;
  const WindowId game = desktop.AddWindow(window, std::move(picture.bitmap));
  desktop.SetForeground(game);
  // This only adds a message: a picture that is too small still goes through Report, whose status
  // is returned.
  if (JudgeCandidate(window) == CandidateVerdict::kTooSmall) {
    err << "kestrel-probe: a " << width << " x " << height
        << " picture is too small for a game window (more than 450 x 400 is needed)\n";
  }
  return Report(desktop, settings, o, out, err);
}

}  // namespace kestrel
