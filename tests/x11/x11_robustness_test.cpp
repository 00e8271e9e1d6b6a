// The X11 desktop when things go wrong: windows that vanish, a server that
// dies, a server without XTEST or MIT-SHM, no display at all.
#include <stdlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "tests/x11/support/x11_fixture.h"
#include "tests/x11/support/x_proxy.h"

namespace kestrel::xtest {
namespace {

class X11VanishingTest : public DesktopTest {};

std::unique_ptr<X11Desktop> ConnectTo(const XServer& server, std::string* error = nullptr) {
  X11Options options;
  options.display = server.Display();
  return X11Desktop::Connect(options, error);
}

TEST_P(X11VanishingTest, AWindowDestroyedAfterListingIsSimplyGone) {
  const xcb_window_t w = Make({.title = "Short-lived", .rect = {100, 100, 700, 600}});
  const std::vector<WindowInfo> before = desktop_->TopLevelWindows();
  const auto it =
      std::find_if(before.begin(), before.end(), [&](const WindowInfo& i) { return i.id == w; });
  ASSERT_NE(it, before.end());
  const WindowInfo gone = *it;
  client_->Destroy(w);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(desktop_->Describe(w));
  EXPECT_TRUE(desktop_->DescendantTitles(w).empty());
  EXPECT_FALSE(desktop_->BringToFront(w));
  EXPECT_NE(desktop_->WindowAt({gone.outer.left + 20, gone.outer.top + 40}), w);
  Bitmap shot;
  EXPECT_TRUE(desktop_->Capture(gone.outer, shot)) << "the screen is still there";
  EXPECT_EQ(shot.width, gone.outer.Width());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing is printed";
  EXPECT_FALSE(desktop_->ConnectionLost());
  EXPECT_EQ(desktop_->LastError(), "");
}

TEST_P(X11VanishingTest, WindowsVanishingWhileListedDoNoHarm) {
  // Another client makes and destroys windows as fast as it can while
  // Kestrel lists, describes and hit-tests: every answer is a window that
  // was there, or nothing, and nothing is printed.
  constexpr int kWindowsMade = 300;
  constexpr std::size_t kAliveAtOnce = 20;
  std::atomic<bool> done{false};
  std::atomic<int> churned{0};
  std::thread churn([&] {
    TestClient other(server_->Display());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other.Conn())).data;
    std::vector<xcb_window_t> alive;
    for (int i = 0; i < kWindowsMade; ++i) {
      const xcb_window_t w = xcb_generate_id(other.Conn());
      xcb_create_window(other.Conn(), XCB_COPY_FROM_PARENT, w, other.Root(),
                        static_cast<std::int16_t>(i % 50), 10, 600, 500, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
      const std::string title = "churn " + std::to_string(i);
      xcb_change_property(other.Conn(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                          8, static_cast<std::uint32_t>(title.size()), title.data());
      xcb_map_window(other.Conn(), w);
      alive.push_back(w);
      if (alive.size() > kAliveAtOnce) {
        xcb_destroy_window(other.Conn(), alive.front());
        alive.erase(alive.begin());
      }
      xcb_flush(other.Conn());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    other.Sync();
    // The last windows stay until the lister has seen one: on a loaded
    // machine the window manager may not have managed any of the others
    // before they went.
    const auto seenBound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (churned == 0 && std::chrono::steady_clock::now() < seenBound) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    done = true;
  });
  testing::internal::CaptureStderr();
  while (!done) {
    for (const WindowInfo& info : desktop_->TopLevelWindows()) {
      EXPECT_NE(info.id, kNoWindow);
      churned += info.title.rfind("churn ", 0) == 0;
      desktop_->Describe(info.id);
      desktop_->DescendantTitles(info.id);
      desktop_->BringToFront(info.id);
    }
    desktop_->WindowAt({300, 300});
    desktop_->Foreground();
  }
  churn.join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_GT(churned.load(), 0) << "some of the windows were seen";
  EXPECT_FALSE(desktop_->ConnectionLost());
}

INSTANTIATE_TEST_SUITE_P(X11, X11VanishingTest, ::testing::Bool(), ServerKind);

TEST(X11Connection, NoDisplayIsAClearFailure) {
  struct Case {
    const char* name;
    std::string display;
    const char* mention;
  };
  const Case cases[] = {
      {"no server there", ":97", "cannot open X display \":97\""},
      {"not a display name", "no-such-host-or-name::x", "cannot open X display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    X11Options options;
    options.display = c.display;
    EXPECT_FALSE(X11Desktop::Connect(options, &error));
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
  }

  const char* saved = std::getenv("DISPLAY");
  const std::string keep = saved ? saved : "";
  ::unsetenv("DISPLAY");
  std::string error;
  EXPECT_FALSE(ConnectX11Desktop(&error));
  EXPECT_EQ(error, "no X display: DISPLAY is not set");
  if (saved) ::setenv("DISPLAY", keep.c_str(), 1);
}

TEST(X11Connection, AKilledServerTurnsEveryCallIntoAFailureReportedOnce) {
  XServer server({});
  ASSERT_TRUE(server.Ok()) << server.Problem();
  std::vector<std::string> reports;
  std::unique_ptr<X11Desktop> desktop;
  {
    TestClient client(server.Display());
    std::string error;
    desktop = ConnectTo(server, &error);
    ASSERT_TRUE(desktop) << error;
    desktop->SetErrorReporter([&](std::string_view m) { reports.emplace_back(m); });
    const xcb_window_t w = client.Create({.title = "Doomed", .rect = {0, 0, 800, 600}});
    ASSERT_NE(w, 0u);
    ASSERT_FALSE(desktop->TopLevelWindows().empty());
    server.KillServer();

    const auto start = std::chrono::steady_clock::now();
    Bitmap shot;
    constexpr int kRepeats = 20;
    for (int i = 0; i < kRepeats; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(desktop->TopLevelWindows().empty());
      EXPECT_FALSE(desktop->Describe(w));
      EXPECT_TRUE(desktop->DescendantTitles(w).empty());
      EXPECT_EQ(desktop->WindowAt({10, 10}), kNoWindow);
      EXPECT_EQ(desktop->Foreground(), kNoWindow);
      EXPECT_FALSE(desktop->BringToFront(w));
      EXPECT_FALSE(desktop->Capture({0, 0, 100, 100}, shot));
      EXPECT_FALSE(desktop->CursorPosition());
      EXPECT_FALSE(desktop->MoveCursor({5, 5}));
      EXPECT_FALSE(desktop->SendButton(MouseButton::kLeft, true));
      EXPECT_FALSE(desktop->SendKey(Key::kControl, true));
      EXPECT_FALSE(desktop->IsButtonHeld(MouseButton::kLeft));
      EXPECT_FALSE(desktop->ButtonsSwapped());
      EXPECT_EQ(desktop->Screen(), (ScreenSize{0, 0}));
      EXPECT_FALSE(desktop->HasWindowManager());
      EXPECT_TRUE(desktop->ConnectionLost());
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    // A busy machine may make these calls slow, but not one of them may sit
    // out the 3-second bound a frozen server costs.
    EXPECT_LT(spent, std::chrono::seconds(3)) << "no waiting on a dead server";
  }
  EXPECT_EQ(reports, (std::vector<std::string>{std::string(kXConnectionLost)}));
  EXPECT_EQ(desktop->LastError(), kXConnectionLost);
  desktop.reset();  // and closing it is quiet too
}

TEST(X11Connection, AFrozenServerCostsACallABoundedTimeAndIsSaidOnce) {
  XServer server({});
  ASSERT_TRUE(server.Ok()) << server.Problem();
  TestClient client(server.Display());
  std::unique_ptr<X11Desktop> desktop = ConnectTo(server);
  ASSERT_TRUE(desktop);
  std::vector<std::string> reports;
  desktop->SetErrorReporter([&](std::string_view m) { reports.emplace_back(m); });
  ASSERT_NE(client.Create({.title = "Still here", .rect = {0, 0, 600, 500}, .colour = 0x123456}),
            0u);

  server.FreezeServer(true);
  constexpr auto kAnswerBound = std::chrono::seconds(3);
  constexpr auto kSlack = std::chrono::milliseconds(800);
  // Far beyond the bound: only a call that hangs reaches it, however busy
  // the machine.
  constexpr auto kHangGuard = std::chrono::seconds(30);
  for (const char* call : {"list", "click"}) {
    SCOPED_TRACE(call);
    const auto start = std::chrono::steady_clock::now();
    if (call[0] == 'l') {
      EXPECT_TRUE(desktop->TopLevelWindows().empty());
    } else {
      EXPECT_FALSE(desktop->SendButton(MouseButton::kLeft, true));
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_GE(spent, kAnswerBound - kSlack);
    EXPECT_LE(spent, kHangGuard) << "bounded, not a hang";
  }
  EXPECT_EQ(reports, (std::vector<std::string>{"the X server did not answer within 3 seconds"}));
  EXPECT_FALSE(desktop->ConnectionLost());

  // The late answers are dropped when they come; the desktop works again.
  server.FreezeServer(false);
  const std::vector<WindowInfo> windows = desktop->TopLevelWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].title, "Still here");
  Bitmap shot;
  ASSERT_TRUE(desktop->Capture({10, 10, 20, 20}, shot));
  EXPECT_EQ(shot.Colour(0, 0), 0x123456u);
  // The press was on its way and took effect late; it is taken as made, so
  // it is let go when Kestrel closes rather than left held.
  EXPECT_TRUE(desktop->IsButtonHeld(MouseButton::kLeft));
  desktop.reset();
  EXPECT_FALSE(ConnectTo(server)->IsButtonHeld(MouseButton::kLeft));
}

TEST(X11Connection, AServerThatFreezesWhileKestrelConnectsIsAClearFailure) {
  // The server lets Kestrel in and freezes at once, before it answers the
  // questions Kestrel asks while connecting (extensions, atoms, key map).
  XServer server({});
  ASSERT_TRUE(server.Ok()) << server.Problem();
  XProxy proxy(server.Display(), [&] { server.FreezeServer(true); });
  ASSERT_TRUE(proxy.Ok()) << proxy.Problem();

  std::string error;
  X11Options options;
  options.display = proxy.Display();
  std::future<std::unique_ptr<X11Desktop>> connecting =
      std::async(std::launch::async, [&] { return X11Desktop::Connect(options, &error); });
  // Not a measure of the bound, only a guard far beyond it, so that a
  // connect that waits for ever fails here rather than hangs the suite.
  constexpr auto kHangGuard = std::chrono::seconds(60);
  const bool returned = connecting.wait_for(kHangGuard) == std::future_status::ready;
  server.FreezeServer(false);
  ASSERT_TRUE(returned) << "connecting waited on the frozen server without a bound";
  EXPECT_FALSE(connecting.get());
  EXPECT_TRUE(proxy.SetupPassed()) << "frozen after letting Kestrel in, not before";
  EXPECT_EQ(error, "X display \"" + proxy.Display() +
                       "\" did not answer within 3 seconds while Kestrel connected");

  // Thawed, the server is as good as before.
  const std::unique_ptr<X11Desktop> desktop = ConnectTo(server, &error);
  ASSERT_TRUE(desktop) << error;
  EXPECT_EQ(desktop->Screen(), (ScreenSize{1920, 1080}));
}

// The server's keyboard map: keycodes from the setup's minimum on, each with
// `per` keysyms.
struct KeyMap {
  xcb_keycode_t first = 0;
  std::uint8_t per = 0;
  std::vector<xcb_keysym_t> keysyms;
};

KeyMap ReadKeyMap(TestClient& client) {
  const xcb_setup_t* setup = xcb_get_setup(client.Conn());
  xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
      client.Conn(),
      xcb_get_keyboard_mapping(
          client.Conn(), setup->min_keycode,
          static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
      nullptr);
  KeyMap map;
  if (!r) return map;
  map.first = setup->min_keycode;
  map.per = r->keysyms_per_keycode;
  const xcb_keysym_t* k = xcb_get_keyboard_mapping_keysyms(r);
  map.keysyms.assign(k, k + xcb_get_keyboard_mapping_keysyms_length(r));
  std::free(r);
  return map;
}

// Replaces the whole map; every client then receives MappingNotify.
void WriteKeyMap(TestClient& client, const KeyMap& map) {
  xcb_change_keyboard_mapping(client.Conn(),
                              static_cast<std::uint8_t>(map.keysyms.size() / map.per), map.first,
                              map.per, map.keysyms.data());
  client.Sync();
}

TEST(X11Connection, AChangedKeyMapIsReadAgainWithinTheBound) {
  XServer server({});
  ASSERT_TRUE(server.Ok()) << server.Problem();
  TestClient client(server.Display());
  std::string error;
  const std::unique_ptr<X11Desktop> desktop = ConnectTo(server, &error);
  ASSERT_TRUE(desktop) << error;
  std::vector<std::string> reports;
  desktop->SetErrorReporter([&](std::string_view m) { reports.emplace_back(m); });
  const xcb_window_t w = client.Create(
      {.title = "Keys", .rect = {100, 100, 600, 500}, .eventMask = XCB_EVENT_MASK_KEY_PRESS});
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(desktop->BringToFront(w));
  // The keycode the window receives when Kestrel types 0; 0 when none came.
  const auto zeroArrivesAs = [&]() -> xcb_keycode_t {
    client.DropEvents();
    if (!desktop->SendKey(Key::kDigit0, true) || !desktop->SendKey(Key::kDigit0, false)) return 0;
    const Event press = client.WaitEvent(w, XCB_KEY_PRESS);
    return press ? reinterpret_cast<const xcb_key_press_event_t*>(press.get())->detail : 0;
  };

  // The digit 0 moves to a key that had no symbol: Kestrel must press that
  // key now, not the one it learnt when it connected.
  constexpr xcb_keysym_t kZero = 0x30;
  const KeyMap original = ReadKeyMap(client);
  ASSERT_GT(original.per, 0);
  const xcb_keycode_t before = client.Keycode(kZero);
  KeyMap moved = original;
  xcb_keycode_t spare = 0;
  for (std::size_t key = moved.keysyms.size() / moved.per; key-- > 0 && spare == 0;) {
    const auto begin = moved.keysyms.begin() + static_cast<std::ptrdiff_t>(key * moved.per);
    if (std::all_of(begin, begin + moved.per, [](xcb_keysym_t k) { return k == 0; })) {
      spare = static_cast<xcb_keycode_t>(moved.first + key);
      *begin = kZero;
    }
  }
  ASSERT_NE(spare, 0) << "no key without symbols on this server";
  for (std::uint8_t column = 0; column < moved.per; ++column) {
    xcb_keysym_t& k =
        moved.keysyms[static_cast<std::size_t>(before - moved.first) * moved.per + column];
    if (k == kZero) k = 0;
  }
  WriteKeyMap(client, moved);
  EXPECT_EQ(zeroArrivesAs(), spare);

  // Changed again, and the server freezes before Kestrel reads the new map:
  // the key press gives up within the bound and says why.
  WriteKeyMap(client, original);
  server.FreezeServer(true);
  std::future<bool> pressing =
      std::async(std::launch::async, [&] { return desktop->SendKey(Key::kDigit0, true); });
  constexpr auto kHangGuard = std::chrono::seconds(60);  // a guard far beyond the bound
  const bool returned = pressing.wait_for(kHangGuard) == std::future_status::ready;
  server.FreezeServer(false);
  ASSERT_TRUE(returned) << "the key map was waited for without a bound";
  EXPECT_FALSE(pressing.get());
  EXPECT_EQ(reports, (std::vector<std::string>{"the X server did not answer within 3 seconds"}));

  // Thawed, the keys are where they were at first.
  EXPECT_EQ(zeroArrivesAs(), before);
}

TEST(X11Connection, WithoutXTestReadingWorksAndInputFailsClearly) {
  XServer server({.disabledExtensions = {"XTEST", "MIT-SHM"}});
  ASSERT_TRUE(server.Ok()) << server.Problem();
  TestClient client(server.Display());
  std::string error;
  const std::unique_ptr<X11Desktop> desktop = ConnectTo(server, &error);
  ASSERT_TRUE(desktop) << error;
  std::vector<std::string> reports;
  desktop->SetErrorReporter([&](std::string_view m) { reports.emplace_back(m); });
  EXPECT_FALSE(desktop->HasInput());
  EXPECT_FALSE(desktop->HasSharedMemory());

  const xcb_window_t w =
      client.Create({.title = "Readable", .rect = {100, 100, 500, 400}, .colour = 0x30A050});
  ASSERT_NE(w, 0u);
  ASSERT_EQ(desktop->TopLevelWindows().size(), 1u);
  Bitmap shot;
  ASSERT_TRUE(desktop->Capture({110, 110, 120, 120}, shot)) << "plain GetImage";
  EXPECT_EQ(shot.Colour(5, 5), 0x30A050u);
  EXPECT_TRUE(desktop->CursorPosition());

  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(desktop->MoveCursor({10, 10}));
    EXPECT_FALSE(desktop->SendButton(MouseButton::kLeft, true));
    EXPECT_FALSE(desktop->SendKey(Key::kDigit0, true));
  }
  ASSERT_EQ(reports.size(), 1u) << "said once";
  EXPECT_NE(reports[0].find("XTEST"), std::string::npos) << reports[0];
  EXPECT_EQ(desktop->LastError(), reports[0]);
  EXPECT_FALSE(desktop->ConnectionLost());
}

TEST(X11Connection, AStaleWindowManagerCheckIsNoWindowManager) {
  // A window manager that died leaves _NET_SUPPORTING_WM_CHECK on the root,
  // naming a window that is gone; the desktop must not trust EWMH then.
  const XServer& server = SharedServer(false);
  ASSERT_TRUE(server.Ok()) << server.Problem();
  TestClient client(server.Display());
  const std::unique_ptr<X11Desktop> desktop = ConnectTo(server);
  ASSERT_TRUE(desktop);
  const xcb_atom_t check = client.Atom("_NET_SUPPORTING_WM_CHECK");
  const xcb_atom_t active = client.Atom("_NET_ACTIVE_WINDOW");
  const xcb_window_t helper = client.Create({.rect = {0, 0, 1, 1}, .map = false});
  const xcb_window_t shown = client.Create({.title = "Focused", .rect = {100, 100, 600, 500}});
  const auto set = [&](xcb_window_t on, xcb_atom_t property, xcb_window_t value) {
    xcb_change_property(client.Conn(), XCB_PROP_MODE_REPLACE, on, property, XCB_ATOM_WINDOW, 32, 1,
                        &value);
    client.Sync();
  };
  const auto clear = [&] {
    xcb_delete_property(client.Conn(), client.Root(), check);
    xcb_delete_property(client.Conn(), client.Root(), active);
    client.Sync();
  };

  struct Case {
    const char* name;
    xcb_window_t rootNames;
    xcb_window_t helperNames;
    bool expect;
  };
  const Case cases[] = {
      {"no property", 0, 0, false},
      {"names a window that does not name itself", helper, 0, false},
      {"names a window that is gone", 0x7FFFFF0, 0, false},
      {"names a window that names itself", helper, helper, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    xcb_delete_property(client.Conn(), helper, check);
    if (c.rootNames) set(client.Root(), check, c.rootNames);
    if (c.helperNames) set(helper, check, c.helperNames);
    EXPECT_EQ(desktop->HasWindowManager(), c.expect);
  }

  // With a valid check, _NET_ACTIVE_WINDOW is asked first; when it names a
  // window that has died, the input focus answers instead.
  ASSERT_TRUE(desktop->HasWindowManager());
  xcb_set_input_focus(client.Conn(), XCB_INPUT_FOCUS_PARENT, shown, XCB_CURRENT_TIME);
  set(client.Root(), active, 0x7FFFFF0);
  EXPECT_EQ(desktop->Foreground(), shown);
  set(client.Root(), active, helper);
  EXPECT_EQ(desktop->Foreground(), helper) << "a live window is taken as the window manager says";
  clear();
  EXPECT_EQ(desktop->Foreground(), shown);
}

}  // namespace
}  // namespace kestrel::xtest
