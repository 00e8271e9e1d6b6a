// The X11 desktop against a real Xvfb, once under openbox and once with no
// window manager at all.
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "screen/game_screen.h"
#include "screen/pixel_tests.h"
#include "screen/reference_images.h"
#include "screen/window_discovery.h"
#include "tests/x11/support/x11_fixture.h"

namespace kestrel::xtest {
namespace {

// A picture whose neighbouring pixels all differ, so a shifted or scaled
// capture cannot pass for it.
Bitmap Pattern(std::int32_t w, std::int32_t h, std::uint32_t seed) {
  Bitmap b = Bitmap::Make(w, h, 24);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      // The sums wrap as unsigned numbers and the masks below keep the low byte. With seed 17,
      // pixel (0,0) gets 17, 17, 85, or 0x551111, and (1,0) gets 24, 28, 86, or 0x561C18. A step
      // right adds 7 to red and a step down adds 3, so direct neighbours cannot match.
      const auto r = static_cast<std::uint32_t>(x * 7 + y * 3) + seed;
      const auto g = static_cast<std::uint32_t>(x * 13 + y * 29) ^ seed;
      const auto bl = static_cast<std::uint32_t>(x ^ y) + seed * 5;
      b.SetColour(x, y, (r & 0xFF) | (g & 0xFF) << 8 | (bl & 0xFF) << 16);
    }
  return b;
}

// Counts the pixels of `capture` (whose top-left sits at screen `origin`)
// that differ from what `expected(screenX, screenY)` says; nullopt pixels
// are not checked.
template <typename Expect>
int CountWrongPixels(const Bitmap& capture, Point origin, Expect expected) {
  int wrong = 0;
  for (std::int32_t y = 0; y < capture.height; ++y)
    for (std::int32_t x = 0; x < capture.width; ++x) {
      // The expectation is asked in screen coordinates: with origin (300,200), capture pixel (5,7)
      // asks about (305,207). It is called exactly once per pixel, which lets callers count in it
      // how many pixels of a kind they met.
      const std::optional<std::uint32_t> want = expected(origin.x + x, origin.y + y);
      if (want && capture.Colour(x, y) != *want) ++wrong;
    }
  return wrong;
}

// The default grey matters to FrameExtentsArePartOfTheOuterRectangle, which looks for 0x808080 at
// the corner of the client area.
WindowPlan Plan(const std::string& title, WindowRect rect, std::uint32_t colour = 0x808080) {
  WindowPlan s;
  s.title = title;
  s.rect = rect;
  s.colour = colour;
  return s;
}

// X11OpenboxTest derives from this class for its helpers. The tests written for this suite are not
// run again there, as GoogleTest registers them under the suite they name.
class X11DesktopTest : public DesktopTest {
 protected:
  // A window manager that grabs the button to focus on click holds the
  // pointer's events until it lets them through, so a release shows after
  // a moment.
  bool EventuallyReleased(MouseButton button) {
    // The button is read before the clock, so one that is already up returns at once. A button
    // that stays down ends in false after kEventBound instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + kEventBound;
    while (desktop_->IsButtonHeld(button)) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // A frameless window showing `picture` over the whole 1920 x 1080 screen.
  void CoverTheScreen(const Bitmap& picture) {
    // The callers pass a picture of exactly this size, so a screen point and a picture point have
    // the same coordinates. The plan holds a pointer to the caller's bitmap, not a copy.
    WindowPlan s = Plan("Everything", {0, 0, 1920, 1080});
    s.picture = &picture;
    s.type = "_NET_WM_WINDOW_TYPE_DOCK";  // no frame: the picture covers the screen
    Make(s);
  }
};

// --- Listing and describing ---

TEST_P(X11DesktopTest, ListsWindowsTopmostFirstAndFollowsRestacking) {
  // The windows overlap, each 50 pixels further right and down, and the newest starts on top.
  // Bringing one forward must leave the order of the others alone: c b a becomes a c b when a is
  // raised, then b a c when b is.
  const xcb_window_t a = Make(Plan("A", {50, 60, 350, 300}));
  const xcb_window_t b = Make(Plan("B", {100, 110, 400, 350}));
  const xcb_window_t c = Make(Plan("C", {150, 160, 450, 400}));
  EXPECT_EQ(SettledOrder({c, b, a}), (std::vector<WindowId>{c, b, a}));

  ASSERT_TRUE(client_->Raise(a));
  EXPECT_EQ(SettledOrder({a, c, b}), (std::vector<WindowId>{a, c, b}))
      << "raised by its own client";

  ASSERT_TRUE(desktop_->BringToFront(b));
  ASSERT_TRUE(client_->WaitViewable(b, true));
  EXPECT_EQ(SettledOrder({b, a, c}), (std::vector<WindowId>{b, a, c}))
      << "brought to front by Kestrel";
}

TEST_P(X11DesktopTest, TitlesAndClassesReadAsTheUserSeesThem) {
  struct Case {
    const char* name;
    std::string title, latin1Title, instance, className;
    std::string expectTitle, expectClass;
  };
  // In the Latin-1 row the bytes E9 and E8 stand for é and è and must come back as UTF-8. In the
  // profile row the instance, the first of the two strings in WM_CLASS, must not leak into the
  // class name, which is the second.
  const Case cases[] = {
      {"plain", "Practice - Chromium", "", "chromium", "Chromium", "Practice - Chromium",
       "Chromium"},
      {"UTF-8 title", "Spielbank – Größe 🎰 ✓", "", "x", "Firefox", "Spielbank – Größe 🎰 ✓",
       "Firefox"},
      {"Latin-1 WM_NAME only", "", "caf\xE9 cr\xE8me", "x", "Legacy", "café crème", "Legacy"},
      {"instance carries a profile path", "T", "", "chromium (/tmp/kestrel profile)", "Chromium",
       "T", "Chromium"},
      {"no title", "", "", "x", "Untitled", "", "Untitled"},
  };
  std::int32_t offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowPlan s = Plan(c.title, {40 + offset, 40 + offset, 340 + offset, 240 + offset});
    s.latin1Title = c.latin1Title;
    s.instance = c.instance;
    s.className = c.className;
    // Moves the next window 30 pixels right and down at the same 300 x 200 size: the first starts
    // at (40,40), the second at (70,70).
    offset += 30;
    const xcb_window_t w = Make(s);
    const std::optional<WindowInfo> info = desktop_->Describe(w);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->id, w);
    EXPECT_EQ(info->title, c.expectTitle);
    EXPECT_EQ(info->className, c.expectClass);
    EXPECT_TRUE(info->visible);
    EXPECT_FALSE(info->minimised);
  }
}

TEST_P(X11DesktopTest, ATitleChangeShowsAtOnce) {
  const xcb_window_t w = Make(Plan("Loading…", {60, 60, 560, 560}));
  // Describe follows with no settling step between, so an answer that lags behind the property
  // would fail here. The next test does the same for windows that have already been listed.
  client_->SetTitle(w, "Plumkin Slots – Chromium");
  const std::optional<WindowInfo> info = desktop_->Describe(w);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->title, "Plumkin Slots – Chromium");
}

// Listings keep what has not changed since the last one; whatever another
// client changed in between must show in the very next listing.
TEST_P(X11DesktopTest, EveryChangeSinceTheLastListingShowsInTheNext) {
  const xcb_window_t a = Make(Plan("A", {50, 60, 350, 300}));
  const xcb_window_t b = Make(Plan("B", {400, 60, 700, 300}));
  // Takes a new listing on each call and searches it by id, so a result always reflects the
  // changes made before that call. nullopt means the window is not listed.
  const auto listed = [&](xcb_window_t w) -> std::optional<WindowInfo> {
    for (const WindowInfo& info : desktop_->TopLevelWindows())
      if (info.id == w) return info;
    return std::nullopt;
  };
  // The window manager has done all it does about a change, and the next
  // listing must show all of it.
  const auto settle = [&] { ASSERT_TRUE(client_->SyncWindowManager()); };
  // These listings come before any change, so whatever the desktop keeps is filled by now. Without
  // them the first check could pass on a fresh read and prove nothing about forgetting.
  ASSERT_TRUE(listed(a));
  ASSERT_TRUE(listed(b));

  client_->SetTitle(a, "A, renamed");
  settle();
  EXPECT_EQ(listed(a)->title, "A, renamed");
  EXPECT_EQ(desktop_->Describe(a)->title, "A, renamed");
  EXPECT_EQ(listed(b)->title, "B") << "the other window kept";

  ASSERT_TRUE(client_->Move(b, {600, 500}));
  settle();
  // The expected rectangle is read through the test's own client rather than computed from
  // (600,500), since a frame may surround the window. The same check then holds with and without a
  // window manager.
  EXPECT_EQ(listed(b)->outer, client_->FrameRect(b)) << "moved";
  EXPECT_EQ(desktop_->Describe(b)->outer, client_->FrameRect(b));

  const xcb_window_t c = Make(Plan("C", {900, 100, 1200, 400}));
  settle();
  EXPECT_TRUE(listed(c)) << "a new window";

  // Withdrawn and destroyed differ: an unmapped window leaves the listing but can still be
  // described, as not visible, while a destroyed one yields no description at all.
  client_->Unmap(a);
  settle();
  EXPECT_FALSE(listed(a).has_value()) << "withdrawn";
  EXPECT_FALSE(desktop_->Describe(a)->visible);

  client_->Destroy(c);
  settle();
  EXPECT_FALSE(listed(c).has_value()) << "destroyed";
  EXPECT_FALSE(desktop_->Describe(c).has_value());

  // Minimising is something a window manager does, so the other server skips it. Unlike a
  // withdrawn window, a minimised one stays in the listing.
  if (Managed()) {
    ASSERT_TRUE(client_->Iconify(b));
    settle();
    EXPECT_TRUE(listed(b)->minimised) << "minimised";
  }
}

TEST_P(X11DesktopTest, UnmappedWindowsNeverCount) {
  WindowPlan leader = Plan("", {10, 10, 20, 20});  // like a browser's 10 x 10 group leader
  leader.map = false;
  leader.className = "Chromium";
  const xcb_window_t hidden = Make(leader);
  const xcb_window_t shown = Make(Plan("Shown", {100, 100, 600, 600}));
  const xcb_window_t withdrawn = Make(Plan("Withdrawn", {200, 200, 700, 700}));
  client_->Unmap(withdrawn);

  // Two ways of being unmapped are covered, never mapped and mapped then withdrawn. Both must be
  // absent here, although the first can still be described below.
  EXPECT_EQ(OwnOrder(), (std::vector<WindowId>{shown}));
  const std::optional<WindowInfo> info = desktop_->Describe(hidden);
  ASSERT_TRUE(info) << "it exists, it just does not show";
  EXPECT_FALSE(info->visible);
  EXPECT_EQ(JudgeCandidate(*info), CandidateVerdict::kHidden);
}

TEST_P(X11DesktopTest, WindowTypesAreReadAndShellTypesAreNoCandidates) {
  struct Case {
    const char* type;
    WindowType expect;
  };
  const Case cases[] = {
      {"", WindowType::kNormal},
      {"_NET_WM_WINDOW_TYPE_NORMAL", WindowType::kNormal},
      {"_NET_WM_WINDOW_TYPE_DIALOG", WindowType::kDialog},
      {"_NET_WM_WINDOW_TYPE_UTILITY", WindowType::kUtility},
      {"_NET_WM_WINDOW_TYPE_DOCK", WindowType::kDock},
      {"_NET_WM_WINDOW_TYPE_TOOLBAR", WindowType::kToolbar},
      {"_NET_WM_WINDOW_TYPE_MENU", WindowType::kMenu},
      {"_NET_WM_WINDOW_TYPE_SPLASH", WindowType::kSplash},
      {"_NET_WM_WINDOW_TYPE_NOTIFICATION", WindowType::kNotification},
  };
  std::int32_t offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // All are 600 x 500, so the size is the same in every row and the type is what can change the
    // verdict.
    WindowPlan s = Plan(std::string("typed ") + c.type,
                        {500 + offset, 100 + offset, 1100 + offset, 600 + offset});
    s.type = c.type;
    offset += 20;
    const xcb_window_t w = Make(s);
    const std::vector<WindowInfo> all = desktop_->TopLevelWindows();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const WindowInfo& i) { return i.id == w; });
    ASSERT_NE(it, all.end()) << "listed, typed";
    EXPECT_EQ(it->type, c.expect);
    const bool shell = c.expect == WindowType::kDock || c.expect == WindowType::kToolbar ||
                       c.expect == WindowType::kMenu || c.expect == WindowType::kSplash ||
                       c.expect == WindowType::kNotification;
    // Checked in both directions: the five shell types must get kExcludedType, and the normal,
    // dialog and utility rows must not. A dialog may still be turned down with another verdict,
    // which the next test looks at.
    EXPECT_EQ(JudgeCandidate(*it) == CandidateVerdict::kExcludedType, shell);
    client_->Destroy(w);
    // The window is gone, so its id is taken out of made_ as well.
    std::erase(made_, w);
  }
}

TEST_P(X11DesktopTest, DialogsAndTransientWindowsAreNeverTheGameWindow) {
  const xcb_window_t browser = Make(Plan("Plumkin Slots - Chromium", {40, 40, 1240, 940}));
  struct Case {
    const char* name;
    std::string type;
    std::optional<xcb_window_t> transientFor;
    WindowType expectType;
    WindowId expectOwner;
  };
  // Either sign alone makes a dialog: the first row has an owner but the normal type, the second
  // the dialog type but no owner. In the third, XCB_WINDOW_NONE is a value the optional holds,
  // unlike nullopt; it means transient for the whole group, is reported as owned by the root, and
  // makes an untyped window a dialog.
  const Case cases[] = {
      {"transient for the browser, typed normal", "_NET_WM_WINDOW_TYPE_NORMAL", browser,
       WindowType::kNormal, browser},
      {"of type dialog", "_NET_WM_WINDOW_TYPE_DIALOG", std::nullopt, WindowType::kDialog,
       kNoWindow},
      {"transient for its group, untyped", "", XCB_WINDOW_NONE, WindowType::kDialog,
       client_->Root()},
  };
  std::int32_t offset = 0;
  std::vector<xcb_window_t> dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Large enough for a game window, in front of the browser.
    WindowPlan plan = Plan(std::string("Dialog ") + c.name,
                           {300 + offset, 200 + offset, 1100 + offset, 800 + offset});
    plan.type = c.type;
    plan.transientFor = c.transientFor;
    offset += 40;
    const xcb_window_t w = Make(plan);
    dialogs.push_back(w);
    const std::vector<WindowInfo> all = desktop_->TopLevelWindows();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const WindowInfo& i) { return i.id == w; });
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->type, c.expectType);
    EXPECT_EQ(it->transientFor, c.expectOwner);
    EXPECT_EQ(JudgeCandidate(*it), CandidateVerdict::kDialog);
  }
  const std::optional<WindowInfo> info = desktop_->Describe(browser);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->transientFor, kNoWindow);
  EXPECT_EQ(JudgeCandidate(*info), CandidateVerdict::kCandidate);
  ASSERT_EQ(OwnOrder().back(), browser) << "the dialogs lie in front of it";

  // Kestrel's discovery passes over them to the browser.
  VirtualClock clock;
  PlayState state;
  // The loader yields an empty bitmap for any number: finding the window has to succeed without a
  // picture to compare with.
  ReferenceImages references([](int) { return Bitmap{}; });
  GameScreen screen(*desktop_, clock, state, references, {});
  EXPECT_TRUE(screen.FindGameWindow());
  EXPECT_EQ(screen.GameWindow(), browser);
}

TEST_P(X11DesktopTest, AWindowMovedPartlyOffTheScreenIsBlackThereAndNotClickedThere) {
  const Bitmap picture = Pattern(600, 400, 61);
  WindowPlan s = Plan("Moving", {300, 300, 900, 700});
  s.picture = &picture;
  s.eventMask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
  const xcb_window_t w = Make(s);
  ReferenceImages references([](int) { return Bitmap{}; });
  PixelTests pixels(*desktop_, references);
  // Puts picture pixels into the snapshot first. If any were left over in the part that later lies
  // off the screen, the check for 0 there would count them.
  ASSERT_TRUE(pixels.TakeWindowSnapshot(w)) << "a first look, all of it on the screen";
  const WindowRect before = desktop_->Describe(w)->outer;

  // Two thirds of the picture go over the right edge of the screen.
  constexpr std::int32_t kScreenWidth = 1920;
  // Without a frame the client area then runs from x 1720 to 2320, so 200 of its 600 columns are
  // on the screen and 400 are off it.
  ASSERT_TRUE(client_->Move(w, {kScreenWidth - 200, 300}));
  const std::optional<WindowInfo> moved = desktop_->Describe(w);
  ASSERT_TRUE(moved);
  const WindowRect outer = moved->outer;
  const WindowRect inside = client_->ClientRect(w);
  // These hold the premise: the move neither resized the window nor kept it wholly on one side of
  // the edge. If a window manager pushed it back, the test stops here instead of passing without
  // off-screen pixels.
  ASSERT_EQ(outer.Width(), before.Width());
  ASSERT_LT(inside.left, kScreenWidth);
  ASSERT_GT(inside.right, kScreenWidth);

  ASSERT_TRUE(pixels.TakeWindowSnapshot(w));
  const Bitmap& shot = pixels.Snapshot();
  ASSERT_EQ(shot.width, outer.Width());
  int offScreen = 0;
  EXPECT_EQ(CountWrongPixels(shot, {outer.left, outer.top},
                             [&](std::int32_t x, std::int32_t y) -> std::optional<std::uint32_t> {
                               // This must come first, because the client rectangle reaches past
                               // the screen too and would otherwise ask for picture colours there.
                               // What remains is either the frame, left unchecked, or the picture.
                               if (x >= kScreenWidth) {
                                 ++offScreen;
                                 return 0;
                               }
                               if (!inside.Contains({x, y})) return std::nullopt;  // the frame
                               return picture.Colour(x - inside.left, y - inside.top);
                             }),
            0);
  // Guards against a comparison that never met an off-screen pixel. Without a frame there are 400
  // x 400, or 160000, of them.
  EXPECT_GT(offScreen, 10000);

  // A click asked for off the screen is refused without input; the next
  // one, on the screen, is the first press the window sees.
  VirtualClock clock;
  client_->DropEvents();
  const std::optional<Point> cursor = desktop_->CursorPosition();
  // Adding outer.left back gives screen x 2020, 100 pixels past the edge. The server would hold
  // the pointer at the last column, 1919, so a click that was not refused would still press
  // something.
  const Point off{kScreenWidth - outer.left + 100, inside.top - outer.top + 50};  // window-relative
  EXPECT_FALSE(
      ClickInRect(*desktop_, clock, w, {off.x, off.y, off.x, off.y}, 0, false, false, 0, 0));
  EXPECT_EQ(desktop_->CursorPosition(), cursor) << "the cursor did not move";
  // Clicks are given relative to the outer rectangle, while button events count from the client
  // area. Adding the frame's offset here is what makes the press arrive as (20,30) with or without
  // a frame.
  const Point on{inside.left - outer.left + 20, inside.top - outer.top + 30};
  ASSERT_TRUE(ClickInRect(*desktop_, clock, w, {on.x, on.y, on.x, on.y}, 0, false, false, 0, 0));
  const Event press = client_->WaitEvent(w, XCB_BUTTON_PRESS);
  ASSERT_TRUE(press);
  const auto* p = reinterpret_cast<const xcb_button_press_event_t*>(press.get());
  EXPECT_EQ(p->event_x, 20) << "not a press at the screen's edge";
  EXPECT_EQ(p->event_y, 30);
  EXPECT_TRUE(EventuallyReleased(MouseButton::kLeft));
}

TEST_P(X11DesktopTest, OuterRectangleIsTheFrameTheUserSees) {
  const xcb_window_t w = Make(Plan("Framed", {300, 200, 1100, 800}));
  const std::optional<WindowInfo> info = desktop_->Describe(w);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->outer, client_->FrameRect(w));
  const WindowRect inside = client_->ClientRect(w);
  // The plan's rectangle sets the client area, 1100 - 300 by 800 - 200; a frame is added around it
  // and takes nothing from it.
  EXPECT_EQ(inside.Width(), 800);
  EXPECT_EQ(inside.Height(), 600);
  if (Managed()) {
    EXPECT_GT(info->outer.Height(), inside.Height()) << "the title bar is part of the window";
    EXPECT_LT(info->outer.top, inside.top);
  } else {
    EXPECT_EQ(info->outer, inside);
  }
}

TEST_P(X11DesktopTest, DescendantTitlesComeDepthFirst) {
  const xcb_window_t top = Make(Plan("Top", {100, 100, 700, 500}));
  WindowPlan child = Plan("child one", {0, 0, 50, 50});
  child.parent = top;
  const xcb_window_t one = client_->Create(child);
  child.title = "grandchild";
  // The plan is reused, so only title and parent change. The tree becomes top with two children,
  // and the grandchild under the first of them.
  child.parent = one;
  client_->Create(child);
  child.title = "child two";
  child.parent = top;
  client_->Create(child);  // created last: topmost of the two children

  // Siblings come topmost first, and a window's own descendants come before its next sibling: the
  // grandchild follows child one because it is inside it, not because of its stacking.
  EXPECT_EQ(desktop_->DescendantTitles(top),
            (std::vector<std::string>{"child two", "child one", "grandchild"}));
  EXPECT_TRUE(desktop_->DescendantTitles(0x7FFFFFF).empty()) << "no such window";
}

TEST_P(X11DesktopTest, OwnWindowsAreTheRegisteredOnesAndThoseOfThisProcess) {
  const xcb_window_t registered = Make(Plan("Kestrel", {100, 100, 400, 400}));
  const xcb_window_t byPid = Make(Plan("Kestrel options", {150, 150, 450, 450}));
  const xcb_window_t other = Make(Plan("Other", {200, 200, 500, 500}));
  const auto pid = static_cast<std::uint32_t>(::getpid());
  // Gives this one window the test process's id, the process desktop_ runs in too. The other two
  // get no such property here, so `registered` has to be recognised by its registration.
  xcb_change_property(client_->Conn(), XCB_PROP_MODE_REPLACE, byPid, client_->Atom("_NET_WM_PID"),
                      XCB_ATOM_CARDINAL, 32, 1, &pid);
  // desktop_ talks to the server over its own connection, so the property has to have arrived
  // before it asks.
  client_->Sync();
  desktop_->AddOwnWindow(registered);

  std::vector<WindowId> own = desktop_->OwnWindows();
  // Sorted because the order of the list is not part of what is tested; the expected pair is put
  // in id order with min and max for the same reason.
  std::sort(own.begin(), own.end());
  EXPECT_EQ(own, (std::vector<WindowId>{std::min<WindowId>(registered, byPid),
                                        std::max<WindowId>(registered, byPid)}));
  EXPECT_EQ(std::count(own.begin(), own.end(), other), 0);
  // Taking back a registration leaves the window known by its process id in the list.
  desktop_->RemoveOwnWindow(registered);
  EXPECT_EQ(desktop_->OwnWindows(), (std::vector<WindowId>{byPid}));
}

// --- Where and which ---

TEST_P(X11DesktopTest, WindowAtAnswersWithTheTopLevelClient) {
  const xcb_window_t below = Make(Plan("Below", {100, 100, 700, 600}));
  const xcb_window_t above = Make(Plan("Above", {400, 300, 1000, 800}));
  WindowPlan inner = Plan("inner", {20, 20, 120, 120});
  // The child's rectangle is relative to its parent, so it covers 20 to 120 inside the lower
  // window. The point at +50 falls on it and the point at +5 does not, and both must give the
  // parent.
  inner.parent = below;
  client_->Create(inner);
  const WindowRect b = client_->ClientRect(below);
  const WindowRect a = client_->ClientRect(above);
  const WindowRect frame = client_->FrameRect(below);

  struct Case {
    const char* name;
    Point at;
    WindowId expect;
  };
  // Points on the windows are taken from the rectangles the server reports, since a frame may
  // shift a client area from where it was planned. The bare-desktop point lies right of and below
  // both windows.
  std::vector<Case> cases = {
      {"inside the lower window only", {b.left + 5, b.top + 5}, below},
      {"on a child window of the lower one", {b.left + 50, b.top + 50}, below},
      {"where the upper one covers it", {a.left + 5, a.top + 5}, above},
      {"on the bare desktop", {1900, 1060}, kNoWindow},
      {"off the screen", {-50, -50}, kNoWindow},
  };
  // The title bar belongs to a window of the window manager, not to the client, yet the answer
  // must be the client it frames.
  if (Managed())
    cases.push_back({"on the lower window's title bar", {b.left + 30, frame.top + 2}, below});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(desktop_->WindowAt(c.at), c.expect);
  }
}

TEST_P(X11DesktopTest, ForegroundFollowsBringToFront) {
  const xcb_window_t a = Make(Plan("A", {100, 100, 500, 500}));
  const xcb_window_t b = Make(Plan("B", {300, 300, 700, 700}));
  // Going back to A shows that a window which has already been in front, and lost that place, can
  // regain it. Foreground is compared straight after the call, so BringToFront may not return
  // before the change shows.
  for (const xcb_window_t w : {a, b, a}) {
    SCOPED_TRACE(w == a ? "A" : "B");
    ASSERT_TRUE(desktop_->BringToFront(w));
    EXPECT_EQ(desktop_->Foreground(), w);
    EXPECT_EQ(OwnOrder().front(), w);
  }
  EXPECT_FALSE(desktop_->BringToFront(0x7FFFFFF)) << "no such window";
}

TEST_P(X11DesktopTest, ScreenSizeIsTheRoot) {
  // This is the default size in XServer::Options. Other tests here write 1920 and 1080 out as
  // numbers, so a different size would break them as well.
  EXPECT_EQ(desktop_->Screen(), (ScreenSize{1920, 1080}));
}

// --- Capture ---

TEST_P(X11DesktopTest, CaptureReturnsExactlyThePixelsDrawn) {
  const Bitmap picture = Pattern(640, 480, 17);
  WindowPlan s = Plan("Picture", {200, 150, 840, 630});
  s.picture = &picture;
  const xcb_window_t w = Make(s);
  const WindowRect inside = client_->ClientRect(w);
  // A second connection that captures without shared memory. Both ways are held to the same drawn
  // picture, so they cannot agree on the same mistake.
  const std::unique_ptr<X11Desktop> plain = ConnectPlain();
  ASSERT_TRUE(plain);
  EXPECT_TRUE(desktop_->HasSharedMemory());

  struct Case {
    const char* name;
    X11Desktop* desktop;
  };
  for (const Case& c :
       {Case{"shared memory", desktop_.get()}, Case{"plain GetImage", plain.get()}}) {
    SCOPED_TRACE(c.name);
    Bitmap shot;
    ASSERT_TRUE(c.desktop->Capture(inside, shot));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    ASSERT_EQ(shot.bitsPerPixel, 32);
    EXPECT_EQ(CountWrongPixels(shot, {inside.left, inside.top},
                               [&](std::int32_t x, std::int32_t y) -> std::optional<std::uint32_t> {
                                 return picture.Colour(x - inside.left, y - inside.top);
                               }),
              0);
    // Samples rows 0, 97, 194, 291 and 388, looking at the fourth byte of the first pixel, which
    // carries no colour and must be 0.
    for (std::int32_t y = 0; y < shot.height; y += 97) EXPECT_EQ(shot.Row(y)[3], 0) << "pad byte";
  }
}

TEST_P(X11DesktopTest, CaptureShowsTheWindowOnTopWhereItCovers) {
  const Bitmap picture = Pattern(600, 400, 91);
  WindowPlan s = Plan("Game", {100, 120, 700, 520});
  s.picture = &picture;
  const xcb_window_t game = Make(s);
  // The three colour bytes differ, unlike the default grey, so swapped channels would show. As
  // planned, the windows share 250 x 170 pixels, or 42500, well above the 10000 asked for at the
  // end.
  const xcb_window_t cover = Make(Plan("Cover", {450, 350, 950, 750}, 0x2040E0));
  const WindowRect inside = client_->ClientRect(game);
  const WindowRect coverInside = client_->ClientRect(cover);
  const WindowRect coverFrame = client_->FrameRect(cover);
  ASSERT_LT(coverFrame.left, inside.right);
  ASSERT_LT(coverFrame.top, inside.bottom);

  Bitmap shot;
  ASSERT_TRUE(desktop_->Capture(inside, shot));
  int covered = 0;
  EXPECT_EQ(CountWrongPixels(shot, {inside.left, inside.top},
                             [&](std::int32_t x, std::int32_t y) -> std::optional<std::uint32_t> {
                               const Point p{x, y};
                               // The client area is tested before the frame because the frame's
                               // rectangle contains it. The other way round, the whole covering
                               // window would go unchecked.
                               if (coverInside.Contains(p)) {
                                 ++covered;
                                 return 0x2040E0;
                               }
                               if (coverFrame.Contains(p)) return std::nullopt;  // its decoration
                               return picture.Colour(x - inside.left, y - inside.top);
                             }),
            0);
  EXPECT_GT(covered, 10000);
}

TEST_P(X11DesktopTest, CaptureIsBlackOffTheScreenWhateverTheBufferHeld) {
  const Bitmap picture = Pattern(1920, 1080, 5);
  CoverTheScreen(picture);

  constexpr std::uint8_t kMark = 0xAB;
  struct Case {
    const char* name;
    WindowRect area;
  };
  // The corner rows mix both kinds of pixel: the top-left one is 100 x 80 with 40 columns and 30
  // rows off the screen. The wide row is 1935 across, with 5 columns off the left and 10 off the
  // right.
  const Case cases[] = {
      {"inside", {10, 20, 110, 70}},
      {"over the top-left corner", {-40, -30, 60, 50}},
      {"over the bottom-right corner", {1880, 1050, 1990, 1100}},
      {"wider than the screen", {-5, 500, 1930, 510}},
      {"wholly off the screen", {2000, 100, 2100, 150}},
  };
  const WindowRect screen{0, 0, 1920, 1080};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap shot = Bitmap::Make(c.area.Width(), c.area.Height(), 32);
    // The buffer already has the size and depth a capture yields, and no byte of it is 0. A byte
    // that Capture left untouched off the screen therefore counts as wrong.
    std::fill(shot.pixels.begin(), shot.pixels.end(), kMark);
    ASSERT_TRUE(desktop_->Capture(c.area, shot));
    int wrong = 0;
    for (std::int32_t y = 0; y < shot.height; ++y)
      for (std::int32_t x = 0; x < shot.width; ++x) {
        const Point p{c.area.left + x, c.area.top + y};
        const std::uint8_t* px = shot.Row(y) + 4 * x;
        if (screen.Contains(p)) {
          wrong += shot.Colour(x, y) != picture.Colour(p.x, p.y);
        } else {
          // Off the screen the pad byte must be 0 too, so all four bytes are looked at; on the
          // screen the colour alone is compared.
          wrong += px[0] != 0 || px[1] != 0 || px[2] != 0 || px[3] != 0;
        }
      }
    EXPECT_EQ(wrong, 0);
  }

  // Here the buffer has the wrong size and depth, so Capture must make it anew as 10 x 10 at 32
  // bits. Pixel (9,9) is screen point (1924,1084), off both edges, and (0,0) is (1915,1075), still
  // on the screen.
  Bitmap other = Bitmap::Make(3, 3, 24);
  ASSERT_TRUE(desktop_->Capture({1915, 1075, 1925, 1085}, other));
  EXPECT_EQ(other.width, 10);
  EXPECT_EQ(other.bitsPerPixel, 32);
  EXPECT_EQ(other.Colour(9, 9), 0u) << "a buffer made anew is black off the screen";
  EXPECT_EQ(other.Colour(0, 0), picture.Colour(1915, 1075));
  EXPECT_FALSE(desktop_->Capture({10, 10, 10, 20}, other)) << "an empty area";
}

TEST_P(X11DesktopTest, ALentCaptureShowsWhatACopyShows) {
  const Bitmap picture = Pattern(1920, 1080, 23);
  CoverTheScreen(picture);
  const std::unique_ptr<X11Desktop> plain = ConnectPlain();
  ASSERT_TRUE(plain);

  struct Case {
    const char* name;
    X11Desktop* desktop;
    WindowRect area;
    bool lent;  // the pixels stay in the shared segment
  };
  // Only an area wholly on the screen and read through shared memory is lent. Areas that reach off
  // the screen need black pixels that the server does not supply, and plain GetImage has no
  // segment to lend from, so those rows use the caller's bitmap.
  const Case cases[] = {
      {"inside, shared memory", desktop_.get(), {10, 20, 1310, 750}, true},
      {"a corner off the screen", desktop_.get(), {1880, 1050, 1990, 1100}, false},
      {"wholly off the screen", desktop_.get(), {2000, 100, 2100, 150}, false},
      {"inside, plain GetImage", plain.get(), {10, 20, 1310, 750}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap copy, into;
    ASSERT_TRUE(c.desktop->Capture(c.area, copy));
    // It may point into `into`, so that bitmap has to live as long as these pixels are read. The
    // copy is taken before, leaving no other capture between the lending and the comparison.
    LentPixels lent;
    ASSERT_TRUE(c.desktop->CaptureLent(c.area, into, lent));
    ASSERT_EQ(lent.width, c.area.Width());
    ASSERT_EQ(lent.height, c.area.Height());
    EXPECT_EQ(lent.top != into.pixels.data(), c.lent);
    int wrong = 0;
    for (std::int32_t y = 0; y < lent.height; ++y) {
      // Rows are stepped by the stride in bytes, not by width times 4, so the comparison does not
      // assume that rows are packed.
      const std::uint8_t* row = lent.top + static_cast<std::size_t>(y) * lent.stride;
      for (std::int32_t x = 0; x < lent.width; ++x) {
        const std::uint8_t* p = row + 4 * x;
        // In memory a pixel is blue, green, red, pad, while Colour keeps red in the low byte. The
        // bytes 10 20 30 00 (hex) thus become 0x102030.
        const std::uint32_t colour = static_cast<std::uint32_t>(p[2]) |
                                     static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[0]) << 16;
        wrong += colour != copy.Colour(x, y);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// --- Input ---

TEST_P(X11DesktopTest, CursorGoesWhereItIsSent) {
  struct Case {
    Point to, expect;
  };
  // The last row asks for a point beyond the root. The server holds the pointer at the last pixel,
  // (1919,1079), and MoveCursor still reports success.
  const Case cases[] = {{{0, 0}, {0, 0}},
                        {{1234, 567}, {1234, 567}},
                        {{1919, 1079}, {1919, 1079}},
                        {{2500, 2000}, {1919, 1079}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
    ASSERT_TRUE(desktop_->MoveCursor(c.to));
    EXPECT_EQ(desktop_->CursorPosition(), c.expect);
  }
}

TEST_P(X11DesktopTest, AClickArrivesAtTheWindowAtThatPoint) {
  WindowPlan s = Plan("Clicks", {300, 200, 900, 700});
  s.eventMask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
  const xcb_window_t w = Make(s);
  const WindowRect inside = client_->ClientRect(w);
  struct Case {
    MouseButton button;
    std::uint8_t detail;
    Point at;  // window-relative
  };
  // X numbers the buttons left 1, middle 2, right 3. The points include the first pixel of the 600
  // x 500 client area and its last, (599,499), where an offset of one would miss the window or
  // show in the coordinates.
  const Case cases[] = {{MouseButton::kLeft, 1, {37, 21}},
                        {MouseButton::kRight, 3, {599, 499}},
                        {MouseButton::kMiddle, 2, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "button " << int{c.detail} << " at " << c.at.x << "," << c.at.y);
    // Clears what the row before left, so that the press and release waited for below belong to
    // this click.
    client_->DropEvents();
    ASSERT_TRUE(desktop_->MoveCursor({inside.left + c.at.x, inside.top + c.at.y}));
    ASSERT_TRUE(desktop_->SendButton(c.button, true));
    EXPECT_TRUE(desktop_->IsButtonHeld(c.button));
    ASSERT_TRUE(desktop_->SendButton(c.button, false));
    EXPECT_TRUE(EventuallyReleased(c.button));
    const Event press = client_->WaitEvent(w, XCB_BUTTON_PRESS);
    const Event release = client_->WaitEvent(w, XCB_BUTTON_RELEASE);
    ASSERT_TRUE(press);
    ASSERT_TRUE(release);
    const auto* p = reinterpret_cast<const xcb_button_press_event_t*>(press.get());
    EXPECT_EQ(p->detail, c.detail);
    EXPECT_EQ(p->event_x, c.at.x);
    EXPECT_EQ(p->event_y, c.at.y);
  }
}

TEST_P(X11DesktopTest, CtrlZeroArrivesAsKeyEvents) {
  WindowPlan s = Plan("Keys", {300, 200, 900, 700});
  s.eventMask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
  const xcb_window_t w = Make(s);
  // Key events go to the window with the focus, not to the one under the cursor, so without this
  // the keys would not reach the window.
  ASSERT_TRUE(desktop_->BringToFront(w));
  client_->DropEvents();
  ASSERT_TRUE(desktop_->SendKey(Key::kControl, true));
  ASSERT_TRUE(desktop_->SendKey(Key::kDigit0, true));
  ASSERT_TRUE(desktop_->SendKey(Key::kDigit0, false));
  ASSERT_TRUE(desktop_->SendKey(Key::kControl, false));

  // Events carry keycodes, which depend on the server's keyboard map, so the codes for Control and
  // 0 are looked up rather than written down.
  const xcb_keycode_t control = client_->Keycode(0xFFE3), zero = client_->Keycode(0x30);
  struct Case {
    const char* name;
    std::uint8_t type;
    xcb_keycode_t key;
    bool controlHeld;
  };
  // An event's state shows the modifiers as they were just before it. That is why Control's own
  // press does not yet show it as held, while its release still does.
  const Case cases[] = {{"Control down", XCB_KEY_PRESS, control, false},
                        {"0 down", XCB_KEY_PRESS, zero, true},
                        {"0 up", XCB_KEY_RELEASE, zero, true},
                        {"Control up", XCB_KEY_RELEASE, control, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Event e = client_->WaitEvent(w, c.type);
    ASSERT_TRUE(e);
    const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(e.get());
    EXPECT_EQ(k->detail, c.key);
    EXPECT_EQ((k->state & XCB_MOD_MASK_CONTROL) != 0, c.controlHeld);
  }
}

TEST_P(X11DesktopTest, AButtonTheUserHoldsIsSeenAsHeld) {
  // Over a window: a press on the bare desktop opens openbox's root menu.
  const xcb_window_t w = Make(Plan("Held", {300, 200, 900, 700}));
  const WindowRect inside = client_->ClientRect(w);
  ASSERT_TRUE(desktop_->MoveCursor({inside.left + 50, inside.top + 50}));
  struct Case {
    MouseButton button;
    std::uint8_t physical;
  };
  for (const Case& c : {Case{MouseButton::kLeft, 1}, Case{MouseButton::kRight, 3}}) {
    SCOPED_TRACE(int{c.physical});
    EXPECT_FALSE(desktop_->IsButtonHeld(c.button));
    // The press comes from the test's client, not from desktop_, so IsButtonHeld must ask the
    // server and cannot answer from what it sent itself.
    ASSERT_TRUE(client_->FakeButton(c.physical, true));
    EXPECT_TRUE(desktop_->IsButtonHeld(c.button));
    EXPECT_FALSE(desktop_->IsButtonHeld(MouseButton::kMiddle));
    ASSERT_TRUE(client_->FakeButton(c.physical, false));
    EXPECT_TRUE(EventuallyReleased(c.button));
  }
}

TEST_P(X11DesktopTest, SwappedButtonsArePhysicalButtons) {
  WindowPlan s = Plan("Left-handed", {300, 200, 900, 700});
  s.eventMask = XCB_EVENT_MASK_BUTTON_PRESS;
  const xcb_window_t w = Make(s);
  EXPECT_FALSE(desktop_->ButtonsSwapped());
  std::vector<std::uint8_t> swapped = mapping_;
  ASSERT_GE(swapped.size(), 3u);
  // Entry i of the map is the logical number of physical button i + 1, so the usual 1 2 3 becomes
  // 3 2 1. The size check before it keeps index 2 in range.
  std::swap(swapped[0], swapped[2]);
  ASSERT_TRUE(client_->SetPointerMapping(swapped));
  EXPECT_TRUE(desktop_->ButtonsSwapped());

  // The physical left button now acts as logical button 3 (the secondary),
  // and the physical right one gives the primary click.
  const WindowRect inside = client_->ClientRect(w);
  ASSERT_TRUE(desktop_->MoveCursor({inside.left + 10, inside.top + 10}));
  struct Case {
    MouseButton physical;
    std::uint8_t arrives;
  };
  for (const Case& c : {Case{MouseButton::kLeft, 3}, Case{MouseButton::kRight, 1}}) {
    SCOPED_TRACE(int{c.arrives});
    client_->DropEvents();
    ASSERT_TRUE(desktop_->SendButton(c.physical, true));
    // The server reports held buttons by logical number, so the physical left one shows up as
    // button 3 here. IsButtonHeld has to translate through the map to say yes.
    EXPECT_TRUE(desktop_->IsButtonHeld(c.physical));
    ASSERT_TRUE(desktop_->SendButton(c.physical, false));
    const Event press = client_->WaitEvent(w, XCB_BUTTON_PRESS);
    ASSERT_TRUE(press);
    EXPECT_EQ(reinterpret_cast<const xcb_button_press_event_t*>(press.get())->detail, c.arrives);
  }
  // The map belongs to the server, not to a single client, so it is put back; the check after it
  // shows that desktop_ follows the change in this direction too.
  ASSERT_TRUE(client_->SetPointerMapping(mapping_));
  EXPECT_FALSE(desktop_->ButtonsSwapped());
}

INSTANTIATE_TEST_SUITE_P(X11, X11DesktopTest, ::testing::Bool(), ServerKind);

// --- Only with a window manager ---

class X11OpenboxTest : public X11DesktopTest {};

TEST_P(X11OpenboxTest, MinimisedWindowsStayListedAndComeBack) {
  const xcb_window_t game = Make(Plan("Game - Chromium", {100, 100, 900, 700}));
  const xcb_window_t other = Make(Plan("Other", {200, 200, 800, 600}));
  ASSERT_TRUE(client_->Iconify(game));

  const std::optional<WindowInfo> iconic = desktop_->Describe(game);
  ASSERT_TRUE(iconic);
  EXPECT_TRUE(iconic->minimised);
  EXPECT_FALSE(iconic->visible);
  EXPECT_NE(JudgeCandidate(*iconic), CandidateVerdict::kCandidate);
  const std::vector<WindowId> order = OwnOrder();
  // Exactly one entry: the minimised window is neither dropped, as a withdrawn one would be, nor
  // listed twice.
  EXPECT_EQ(std::count(order.begin(), order.end(), game), 1)
      << "still one of the desktop's windows";
  EXPECT_FALSE(Settled([&] { return desktop_->Foreground() == game; }, false));

  ASSERT_TRUE(desktop_->BringToFront(game));
  // The window manager maps the window again in its own time, so the description is read after the
  // window can be seen.
  ASSERT_TRUE(client_->WaitViewable(game, true));
  const std::optional<WindowInfo> restored = desktop_->Describe(game);
  ASSERT_TRUE(restored);
  EXPECT_FALSE(restored->minimised);
  EXPECT_TRUE(restored->visible);
  EXPECT_EQ(Settled([&] { return desktop_->Foreground(); }, WindowId{game}), game);
  EXPECT_EQ(SettledOrder({game, other}), (std::vector<WindowId>{game, other}));
}

TEST_P(X11OpenboxTest, FrameExtentsArePartOfTheOuterRectangle) {
  const xcb_window_t w = Make(Plan("Framed", {400, 300, 1000, 700}));
  const std::optional<WindowInfo> info = desktop_->Describe(w);
  ASSERT_TRUE(info);
  const WindowRect inside = client_->ClientRect(w);
  const WindowRect frame = client_->FrameRect(w);
  EXPECT_EQ(info->outer, frame);
  // The side and bottom borders may have no width, so these allow equality; the top must be
  // strictly further out because of the title bar.
  EXPECT_LE(info->outer.left, inside.left);
  EXPECT_LT(info->outer.top, inside.top) << "title bar";
  EXPECT_GE(info->outer.right, inside.right);
  EXPECT_GE(info->outer.bottom, inside.bottom);
  // The window's own picture starts where the frame ends.
  Bitmap shot;
  ASSERT_TRUE(desktop_->Capture(info->outer, shot));
  // Turns the client area's corner into a position within the captured frame. If the extents were
  // off, a pixel of the frame would most likely be read here instead of the plan's grey.
  EXPECT_EQ(shot.Colour(inside.left - info->outer.left, inside.top - info->outer.top), 0x808080u);
}

TEST_P(X11OpenboxTest, ActiveWindowThatDiedIsNotTheForeground) {
  const xcb_window_t a = Make(Plan("A", {100, 100, 500, 500}));
  ASSERT_TRUE(desktop_->BringToFront(a));
  ASSERT_EQ(desktop_->Foreground(), a);
  client_->Destroy(a);
  std::erase(made_, a);
  // Asked at once, without settling: the root's active-window property may still name the dead
  // window until the window manager updates it, and that id must not be passed on.
  EXPECT_NE(desktop_->Foreground(), a);
}

// The parameter is true alone, so these tests run just on the server with a window manager;
// minimising and frames need one.
INSTANTIATE_TEST_SUITE_P(X11, X11OpenboxTest, ::testing::Values(true), ServerKind);

}  // namespace
}  // namespace kestrel::xtest
