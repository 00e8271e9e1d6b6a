/*
 * Checks which windows are accepted as holding the game and how the screen settles on one. The
 * plain tests pass values straight to JudgeCandidate, FindTitle and IsBrowserClass, while the
 * DiscoveryTest ones arrange windows on a simulated desktop. There the order of calls matters:
 * until the game is located FindGameWindow takes the topmost candidate, and afterwards the window
 * under the game's origin must confirm the choice. A confirmed window is kept while it shows; a
 * failed confirmation drops the window, and the next LocateGameArea drops the origin.
 */
#include <gtest/gtest.h>

#include "screen/window_discovery.h"
#include "tests/screen/game_fixture.h"

namespace kestrel {
namespace {

using testing_game::GameFixture;

// Sets only what the filters need to let a plain window through; the other fields keep their
// defaults. The first table case relies on this, since it qualifies without further changes.
WindowInfo Window(std::string title, std::string className, WindowRect outer) {
  WindowInfo w;
  w.title = std::move(title);
  w.className = std::move(className);
  w.outer = outer;
  w.visible = true;
  return w;
}

TEST(JudgeCandidate, FilterTable) {
  struct Case {
    const char* name;
    WindowInfo window;
    CandidateVerdict expect;
  };
  // Takes the window by value, so a change made for one case does not leak into the shared browser
  // window used by the next.
  auto with = [](WindowInfo w, auto change) {
    change(w);
    return w;
  };
  // The smallest size that qualifies. The two cases after the first are one pixel short and
  // shifted by 10: {10, 0, 460, 401} is 450 wide although its right edge is past 450, so a test of
  // the edge alone would not do.
  const WindowInfo browser = Window("Plumkin Slots - Chromium", "Chromium", {0, 0, 451, 401});
  // Where several reasons could apply, the expected verdict also fixes the order of the checks:
  // the 300 x 100 transient window must come out as a dialog, not as too small. The dock and
  // desktop cases are full-sized, so only their type can reject them.
  const Case cases[] = {
      {"451 x 401 qualifies", browser, CandidateVerdict::kCandidate},
      {"450 wide does not", Window("b", "Chromium", {10, 0, 460, 401}),
       CandidateVerdict::kTooSmall},
      {"400 high does not", Window("b", "Chromium", {0, 10, 451, 410}),
       CandidateVerdict::kTooSmall},
      {"hidden", with(browser, [](WindowInfo& w) { w.visible = false; }),
       CandidateVerdict::kHidden},
      {"minimised", with(browser, [](WindowInfo& w) { w.minimised = true; }),
       CandidateVerdict::kMinimised},
      {"untitled", with(browser, [](WindowInfo& w) { w.title.clear(); }),
       CandidateVerdict::kUntitled},
      {"dialog box", Window("Save", "#32770", {0, 0, 900, 900}), CandidateVerdict::kExcludedClass},
      {"explorer", Window("Files", "CabinetWClass", {0, 0, 900, 900}),
       CandidateVerdict::kExcludedClass},
      {"class holding an excluded text", Window("x", "MyWorkerWnd", {0, 0, 900, 900}),
       CandidateVerdict::kExcludedClass},
      {"excluded texts are case-sensitive", Window("x", "workerw", {0, 0, 900, 900}),
       CandidateVerdict::kCandidate},
      {"store", Window("Microsoft Store", "Chromium", {0, 0, 900, 900}),
       CandidateVerdict::kExcludedTitle},
      {"dock",
       with(Window("Panel", "Xfce4-panel", {0, 0, 1920, 1080}),
            [](WindowInfo& w) { w.type = WindowType::kDock; }),
       CandidateVerdict::kExcludedType},
      {"desktop",
       with(Window("Desktop", "Pcmanfm", {0, 0, 1920, 1080}),
            [](WindowInfo& w) { w.type = WindowType::kDesktop; }),
       CandidateVerdict::kExcludedType},
      {"a window of type dialog",
       with(Window("Mail", "Thunderbird", {0, 0, 900, 900}),
            [](WindowInfo& w) { w.type = WindowType::kDialog; }),
       CandidateVerdict::kDialog},
      {"a normal window transient for another",
       with(Window("Open File", "Chromium", {0, 0, 900, 900}),
            [](WindowInfo& w) { w.transientFor = 0x400001; }),
       CandidateVerdict::kDialog},
      {"a utility window is fine",
       with(Window("Tools", "Gimp", {0, 0, 900, 900}),
            [](WindowInfo& w) { w.type = WindowType::kUtility; }),
       CandidateVerdict::kCandidate},
      {"a small dialog is still a dialog",
       with(Window("Sure?", "Chromium", {0, 0, 300, 100}),
            [](WindowInfo& w) { w.transientFor = 0x400001; }),
       CandidateVerdict::kDialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JudgeCandidate(c.window), c.expect);
  }
}

// The result is an index into titles, or -1 when none fits.
TEST(FindTitle, IncludedAndExcludedTexts) {
  const std::vector<std::string> titles = {"", "Settings", "New tab - MICROSOFT edge", "Edge"};
  const std::string_view edge[] = {"Microsoft Edge"};
  const std::string_view tab[] = {"tab"};
  // Index 2 matches once case is ignored. "Edge" at index 3 does not, as the whole wanted text has
  // to occur in the title.
  EXPECT_EQ(FindTitle(titles, edge, {}, false), 2);
  EXPECT_EQ(FindTitle(titles, edge, {}, true), -1) << "with case";
  // The excluded text strikes out index 2, the only title that matched, and nothing is left.
  EXPECT_EQ(FindTitle(titles, edge, tab, false), -1);
  // With no wanted text any title will do except the empty one at index 0, so "Settings" is taken.
  EXPECT_EQ(FindTitle(titles, {}, {}, false), 1) << "the first titled child";
}

TEST(IsBrowserClass, WindowsAndX11Classes) {
  EXPECT_TRUE(IsBrowserClass("Chrome_WidgetWin_1", false));
  EXPECT_TRUE(IsBrowserClass("MozillaWindowClass", false));
  EXPECT_TRUE(IsBrowserClass("IEFrame", false));
  EXPECT_TRUE(IsBrowserClass("Chromium", false));
  EXPECT_TRUE(IsBrowserClass("firefox-esr", false));
  EXPECT_TRUE(IsBrowserClass("Google-chrome", false));
  // The same class gives both answers: the second argument alone decides whether this frame class
  // counts as a browser.
  EXPECT_FALSE(IsBrowserClass("ApplicationFrameWindow", false));
  EXPECT_TRUE(IsBrowserClass("ApplicationFrameWindow", true));
  EXPECT_FALSE(IsBrowserClass("XTerm", false));
}

class DiscoveryTest : public GameFixture {};

// A window added later lies in front of the earlier ones, so each addition here is looked at
// before the fixture's browser.
TEST_F(DiscoveryTest, TopmostCandidateBeforeTheGameIsLocated) {
  desktop_.AddWindow(Window("Save", "#32770", {0, 0, 900, 900}));
  desktop_.AddWindow(Window("Files", "CabinetWClass", {0, 0, 900, 900}));
  const WindowId own = desktop_.AddWindow(Window("Kestrel", "kestrel", {0, 0, 900, 900}));
  // Our own window is titled, large and frontmost, so without the mark it would be in line before
  // the browser.
  desktop_.MarkOwn(own);
  EXPECT_TRUE(Screen().FindGameWindow());
  EXPECT_EQ(Screen().GameWindow(), browser_) << "dialogs, explorers and our own window passed over";

  const WindowId editor =
      desktop_.AddWindow(Window("notes.txt - Editor", "Gedit", {0, 0, 800, 600}));
  EXPECT_TRUE(Screen().FindGameWindow());
  EXPECT_EQ(Screen().GameWindow(), editor) << "any large window in front is tried first";

  desktop_.RemoveWindow(editor);
  desktop_.RemoveWindow(browser_);
  // Three large windows are still on the desktop, but each is ruled out, so the answer is no
  // window rather than the least bad one.
  EXPECT_FALSE(Screen().FindGameWindow());
  EXPECT_EQ(Screen().GameWindow(), kNoWindow);
}

TEST_F(DiscoveryTest, ADialogInFrontOfTheBrowserDoesNotTakeTheGameAway) {
  // A file chooser or a confirmation over the browser, large enough for a
  // game window, beside the game's own spot.
  struct Case {
    const char* name;
    WindowType type;
    bool transient;
  };
  const Case cases[] = {
      {"of type dialog", WindowType::kDialog, false},
      {"transient for the browser", WindowType::kNormal, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with a new screen and an empty page, so no origin or confirmed window
    // carries over from the case before.
    screen_.reset();
    ClearPage();
    Put(157, kOrigin);
    // 600 - 120 by 560 - 80 gives 480 x 480, above the 451 x 401 limit. Size cannot be what rules
    // this window out; only the type or the transient mark can.
    WindowInfo dialog = Window("Open File", "Chromium", {120, 80, 600, 560});
    dialog.type = c.type;
    if (c.transient) dialog.transientFor = browser_;
    const WindowId shown = desktop_.AddWindow(dialog, pictures::Solid(480, 480, 0xE0E0E0));
    desktop_.SetForeground(shown);

    EXPECT_TRUE(LocateWithinSixCalls()) << "the game is found behind the dialog";
    EXPECT_EQ(Screen().GameWindow(), browser_);
    // The game is located by now, so this call goes by the window under the origin. The dialog
    // lies beside that spot and does not disturb it.
    EXPECT_TRUE(Screen().FindGameWindow()) << "and kept while the dialog shows";
    EXPECT_EQ(Screen().GameWindow(), browser_);
    EXPECT_TRUE(Screen().LocateGameArea());
    desktop_.RemoveWindow(shown);
  }
}

// The mark is looked at afresh on each search, so the same window can be passed over and later
// chosen.
TEST_F(DiscoveryTest, AWindowIsPassedOverOnlyWhileItIsTransient) {
  const WindowId dialog = desktop_.AddWindow(Window("Print", "Chromium", {0, 0, 900, 900}));
  EXPECT_EQ(desktop_.Describe(dialog)->transientFor, kNoWindow);
  desktop_.SetTransientFor(dialog, browser_);
  // Both ways of reading a window, singly and from the list, have to report the change.
  EXPECT_EQ(desktop_.Describe(dialog)->transientFor, browser_);
  EXPECT_EQ(desktop_.TopLevelWindows().front().transientFor, browser_);
  EXPECT_TRUE(Screen().FindGameWindow());
  EXPECT_EQ(Screen().GameWindow(), browser_);
  desktop_.SetTransientFor(dialog, kNoWindow);
  EXPECT_TRUE(Screen().FindGameWindow());
  EXPECT_EQ(Screen().GameWindow(), dialog) << "no longer a dialog: a large window in front";
}

TEST_F(DiscoveryTest, ConfirmationByTheWindowUnderTheOrigin) {
  Put(157, kOrigin);
  ASSERT_TRUE(LocateWithinSixCalls());
  // Locating alone does not confirm the window; this call does, and the checks below depend on it.
  ASSERT_TRUE(Screen().FindGameWindow()) << "the game's spot belongs to the browser";
  EXPECT_EQ(Screen().GameWindow(), browser_);

  // Once confirmed, the window stays while it shows, even under others.
  const WindowId cover =
      desktop_.AddWindow(Window("Calculator", "Gnome-calculator", {500, 400, 1200, 1000}));
  EXPECT_TRUE(Screen().FindGameWindow());
  EXPECT_EQ(Screen().GameWindow(), browser_);
  desktop_.RemoveWindow(cover);

  // Minimised, it is not used; shown again, it is used again.
  desktop_.SetMinimised(browser_, true);
  EXPECT_FALSE(Screen().FindGameWindow());
  desktop_.SetMinimised(browser_, false);
  // No LocateGameArea call comes in between: the window is taken up again from what was already
  // confirmed.
  EXPECT_TRUE(Screen().FindGameWindow());
  EXPECT_EQ(Screen().GameWindow(), browser_);
}

TEST_F(DiscoveryTest, AWindowOverTheOriginAtConfirmationFails) {
  Put(157, kOrigin);
  ASSERT_TRUE(LocateWithinSixCalls());  // found, not yet confirmed
  // A small window (no candidate itself) lies over the game's spot.
  WindowInfo tip = Window("", "Tooltip", {0, 0, 10, 10});
  // A 10 x 10 box centred on the origin in desktop coordinates, which are the browser's corner
  // plus the game's place within it. Being untitled and tiny it is never chosen, yet it is the
  // window found under that point.
  tip.outer = {kBrowserRect.left + kOrigin.x - 5, kBrowserRect.top + kOrigin.y - 5,
               kBrowserRect.left + kOrigin.x + 5, kBrowserRect.top + kOrigin.y + 5};
  desktop_.AddWindow(tip);

  EXPECT_FALSE(Screen().FindGameWindow());
  EXPECT_EQ(Screen().GameWindow(), kNoWindow);
  EXPECT_FALSE(Screen().LocateGameArea());
  EXPECT_EQ(Screen().GameOrigin(), (Point{0, 0})) << "the locator forgets the origin";
  // The tooltip is still there. With the origin forgotten there is no spot to confirm, so the
  // browser is simply the topmost candidate again.
  EXPECT_TRUE(Screen().FindGameWindow()) << "and the next call starts afresh";
  EXPECT_EQ(Screen().GameWindow(), browser_);
}

TEST_F(DiscoveryTest, AWindowThatCameToTheTopIsNotConfirmedForAGameFoundInAnother) {
  Put(157, kOrigin);
  ASSERT_TRUE(LocateWithinSixCalls());  // found in the browser, not yet confirmed
  // Another large window comes up beside the game, first in the list now;
  // its own spot at the game's origin shows itself.
  const WindowId editor =
      desktop_.AddWindow(Window("notes.txt - Editor", "Gedit", {1000, 50, 1900, 1000}));

  // The editor is now the first candidate and does not cover the origin, so looking only at the
  // point would not reveal the mismatch. The window the game was found in has to agree too.
  EXPECT_FALSE(Screen().FindGameWindow()) << "the game was found in the browser, not there";
  EXPECT_EQ(Screen().GameWindow(), kNoWindow);
  EXPECT_FALSE(Screen().LocateGameArea());
  EXPECT_EQ(Screen().GameOrigin(), (Point{0, 0})) << "the locator forgets the origin";
  // Six calls are what the other tests allow for finding the game, so a miss here is not for want
  // of tries. The browser behind still shows the game, but the search stays with the editor in
  // front.
  for (int call = 0; call < 6; ++call) {
    SCOPED_TRACE(call);
    EXPECT_FALSE(Screen().LocateGameArea());
    EXPECT_EQ(Screen().GameWindow(), editor) << "tried afresh: no game in it";
  }
}

}  // namespace
}  // namespace kestrel
