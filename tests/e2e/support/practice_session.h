#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/x11_desktop.h"
#include "tests/e2e/support/browser.h"
#include "tests/e2e/support/page_server.h"
#include "tests/e2e/support/page_truth.h"
#include "tests/x11/support/x_server.h"

namespace kestrel::e2e {

// The browsers the practice page is played in.
enum class BrowserKind { kChromium, kFirefox };

struct SessionOptions {
  BrowserKind browser = BrowserKind::kChromium;
  std::string pageFolder;        // the practice page with its sprites
  std::string query = "seed=1";  // the page's parameters
  std::string display;           // empty: an Xvfb of its own, with openbox
  std::string folder;            // where profiles and logs go
  BrowserPlace place{0, 0, 1200, 1000};
};

// The practice page in a real browser on an X display, served from
// 127.0.0.1: what a player has in front of them before starting Kestrel.
// Everything it starts stops with it.
class PracticeSession {
 public:
  explicit PracticeSession(SessionOptions options);
  ~PracticeSession();

  // Empty when the page shows in the browser; else what went wrong.
  const std::string& Problem() const { return problem_; }
  const std::string& Display() const { return display_; }
  X11Desktop& Desktop() { return *desktop_; }
  WindowId Browser() const { return browser_; }
  const SessionOptions& Options() const { return options_; }

  // What the page's title says now; nullopt while it says something else.
  std::optional<PageTruth> Truth();
  // The page's history of start points: H pressed in the page shows it in
  // the title, a second H hides it again.
  std::optional<std::vector<StartPoint>> History();
  // What the page logged so far (with ?log=1 in its query): "click X,Y
  // BUTTON" or "click X,Y miss" for each click, "screen M" for each screen.
  std::vector<std::string> PageLog() const;
  // Keys to the browser as a user types them (keysyms; Ctrl held when asked).
  bool TypeKey(std::uint32_t keysym, bool withControl = false);
  // Brings the browser in front, as a click on it does.
  bool BringBrowserToFront();
  // Closes the browser (its window goes, as when the user closes it).
  void CloseBrowser();
  // Saves a picture of the whole screen.
  bool SaveScreenshot(const std::string& file);

 private:
  bool StartBrowser(const std::string& url);

  SessionOptions options_;
  std::string problem_;
  std::string display_;
  std::unique_ptr<xtest::XServer> server_;
  PageServer pages_;
  xtest::Process browserProcess_;
  std::unique_ptr<X11Desktop> desktop_;
  WindowId browser_ = kNoWindow;
};

// The page's title start, shared by its truth and its history.
inline constexpr const char* kPageTitleStart = "Plumkin Slots practice";
// What the page's log lines start with in the browser's output.
inline constexpr const char* kPageLogStart = "plumkin: ";

}  // namespace kestrel::e2e
