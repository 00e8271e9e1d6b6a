/*
 * Brings up a whole practice run: an X display, the page server, a desktop connection and a
 * browser showing the page. The browser comes last because it needs both the display and the
 * page's address, and the constructor stops at the first failure with the reason in problem_. From
 * then on the window title is the channel back from the page: Truth parses it directly, while
 * History sends key presses that make the page show its record piece by piece. PageLog instead
 * reads the browser's log file.
 */
#include "tests/e2e/support/practice_session.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/x11/support/test_client.h"

namespace kestrel::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kControlLKeysym = 0xFFE3;
constexpr std::uint32_t kHKeysym = 0x68;  // h
constexpr std::uint32_t kEscapeKeysym = 0xFF1B;

// A Firefox profile that opens the page and nothing else, with one device
// pixel per CSS pixel and no colour management, so the page's pixels reach
// the screen unchanged.
void WriteFirefoxProfile(const std::string& profile) {
  std::filesystem::create_directories(profile);
  std::ofstream(profile + "/user.js")
      << "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
         "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
         "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
         "user_pref(\"startup.homepage_welcome_url\", \"\");\n"
         "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
         "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
         "user_pref(\"app.update.auto\", false);\n"
         "user_pref(\"browser.tabs.warnOnClose\", false);\n"
         "user_pref(\"browser.sessionstore.resume_from_crash\", false);\n"
         "user_pref(\"layout.css.devPixelsPerPx\", \"1.0\");\n"
         "user_pref(\"gfx.color_management.mode\", 0);\n"
         "user_pref(\"network.proxy.type\", 0);\n"
         // The page's own log (?log=1) reaches the browser's output.
         "user_pref(\"devtools.console.stdout.content\", true);\n";
}

}  // namespace

PracticeSession::PracticeSession(SessionOptions options) : options_(std::move(options)) {
  std::filesystem::create_directories(options_.folder);
  display_ = options_.display;
  // A given display is used as it is; otherwise the session starts and owns an X server.
  if (display_.empty()) {
    server_ = std::make_unique<xtest::XServer>(xtest::XServer::Options{.windowManager = true});
    if (!server_->Ok()) {
      problem_ = server_->Problem();
      return;
    }
    display_ = server_->Display();
  }
  pages_ = StartPageServer(options_.pageFolder, options_.folder + "/page-server.log", &problem_);
  // StartPageServer reports failure through this string, so it has to be empty beforehand, as the
  // earlier return ensures.
  if (!problem_.empty()) return;
  X11Options x11;
  x11.display = display_;
  desktop_ = X11Desktop::Connect(x11, &problem_);
  if (!desktop_) return;
  if (!StartBrowser(pages_.Url("index.html?" + options_.query))) return;
  browser_ = WaitForWindow(*desktop_, kPageTitleStart, kBrowserStartBound);
  if (browser_ == kNoWindow) {
    problem_ = "the browser showed no practice page within " +
               std::to_string(kBrowserStartBound.count()) + " ms";
    return;
  }
  // The page has drawn its game once its title tells the game's truth.
  if (!WaitFor([this] { return Truth().has_value(); }, kBrowserStartBound)) {
    problem_ = "the practice page never started its game";
  }
}

PracticeSession::~PracticeSession() {
  // The order matters: the browser and the desktop connection both use the display, so the
  // session's own X server goes last.
  browserProcess_.Stop();
  pages_.process.Stop();
  desktop_.reset();
  server_.reset();
}

bool PracticeSession::StartBrowser(const std::string& url) {
  const BrowserPlace& p = options_.place;
  if (options_.browser == BrowserKind::kChromium) {
    browserProcess_ = StartChromium(display_, options_.folder, url, p, &problem_);
    return problem_.empty();
  }
  const std::string firefox = xtest::FindProgram("firefox-esr");
  if (firefox.empty()) {
    problem_ = "firefox-esr is not installed (scripts/install-deps installs it)";
    return false;
  }
  const std::string profile = options_.folder + "/firefox-profile";
  // Firefox reads user.js at startup, so the profile has to be written before the launch.
  WriteFirefoxProfile(profile);
  browserProcess_ =
      xtest::Process({firefox, "--no-remote", "--new-instance", "--profile", profile, "--width",
                      std::to_string(p.width), "--height", std::to_string(p.height), url},
                     {{"DISPLAY", display_},
                      {"HOME", options_.folder},
                      {"MOZ_CRASHREPORTER_DISABLE", "1"},
                      {"MOZ_ENABLE_WAYLAND", "0"}},
                     options_.folder + "/firefox.log");
  return true;
}

// A title that shows a history page does not parse here, so this gives nullopt until the page
// leaves its history.
std::optional<PageTruth> PracticeSession::Truth() {
  const std::optional<WindowInfo> info = desktop_->Describe(browser_);
  if (!info) return std::nullopt;
  return ParsePageTitle(info->title);
}

bool PracticeSession::BringBrowserToFront() {
  desktop_->BringToFront(browser_);
  // The window may come forward some time after the request, so success means it was seen in front
  // within 5 seconds.
  return WaitFor([this] { return desktop_->Foreground() == browser_; }, 5000ms);
}

bool PracticeSession::TypeKey(std::uint32_t keysym, bool withControl) {
  if (!BringBrowserToFront()) return false;
  xtest::TestClient client(display_);
  if (!client.Ok()) return false;
  bool ok = true;
  // Using &= rather than && still sends the later events after one fails, so a pressed key gets
  // its release. Control goes down first and up last, so it is held for the whole stroke.
  if (withControl) ok &= client.FakeKey(kControlLKeysym, true);
  ok &= client.FakeKey(keysym, true);
  ok &= client.FakeKey(keysym, false);
  if (withControl) ok &= client.FakeKey(kControlLKeysym, false);
  client.Sync();
  return ok;
}

std::optional<std::vector<StartPoint>> PracticeSession::History() {
  std::vector<StartPoint> history;
  std::optional<std::int64_t> total;
  // Each H shows the next page; after the last one the truth shows again.
  while (TypeKey(kHKeysym)) {
    std::optional<HistoryPage> page;
    WaitFor(
        [&] {
          const std::optional<WindowInfo> info = desktop_->Describe(browser_);
          if (info) page = ParseHistoryPage(info->title);
          // After the key press the title may still show the previous page; requiring FROM to
          // equal the number of entries gathered so far filters that out. With 25 entries in pages
          // of 10, the accepted pages start at 0, 10 and 20.
          if (page && page->from != static_cast<std::int64_t>(history.size())) page.reset();
          return page.has_value();
        },
        5000ms);
    // The first page sets the total; a later page with a different one ends the read, as the
    // history changed between the two.
    if (!page || (total && *total != page->total)) break;
    total = page->total;
    history.insert(history.end(), page->points.begin(), page->points.end());
    // With 25 entries, 20-25 of 25 is the last page. An empty history, 0-0 of 0, ends in the first
    // round with an empty vector, distinct from the nullopt of a failed read.
    if (page->to == page->total) {
      TypeKey(kHKeysym);  // the truth again
      return history;
    }
  }
  TypeKey(kEscapeKeysym);  // any other key brings the truth back
  return std::nullopt;
}

std::vector<std::string> PracticeSession::PageLog() const {
  const char* file = options_.browser == BrowserKind::kChromium ? "/chromium.log" : "/firefox.log";
  std::ifstream in(options_.folder + file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find(kPageLogStart);
    if (at == std::string::npos) continue;
    // The browser adds its own words around the message: up to its quote.
    std::string message = line.substr(at + std::strlen(kPageLogStart));
    // Without a quote, find gives npos and substr keeps the whole rest of the line.
    message = message.substr(0, message.find('"'));
    lines.push_back(message);
  }
  return lines;
}

void PracticeSession::CloseBrowser() {
  // The page server, the display and the log file stay, so PageLog can still be called afterwards.
  browserProcess_.Stop();
}

bool PracticeSession::SaveScreenshot(const std::string& file) {
  const std::string import = xtest::FindProgram("import");
  if (import.empty()) return false;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  // The root window is captured, so the picture covers the whole display and not just the browser.
  return xtest::RunProgram({import, "-window", "root", file}, {{"DISPLAY", display_}}, 60000ms)
             .status == 0;
}

}  // namespace kestrel::e2e
