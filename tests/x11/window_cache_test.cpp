// What each X event makes the window cache forget. No X server needed: the
// events are made here, byte for byte as the server sends them.
#include "platform/x11/window_cache.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kestrel::x11 {
namespace {

// The ids are plain numbers no server has given out. The cache is told of kRoot at construction,
// and of kClient, kOther and kCheck when the tests fill it, but never of kFrame, so an event about
// kFrame reaches it as one about a stranger under the root.
constexpr xcb_window_t kRoot = 0x100;
constexpr xcb_window_t kClient = 0x400001;  // its facts are kept
constexpr xcb_window_t kOther = 0x500001;   // its facts are kept too
constexpr xcb_window_t kFrame = 0x200010;   // a root child holding kClient
constexpr xcb_window_t kCheck = 0x200002;   // the window manager's check window
// Any distinct values do, since the cache is handed the first three atoms at construction. kActive
// and kTitle are not handed to it.
constexpr xcb_atom_t kStacking = 301, kClientList = 302, kWmCheck = 303, kActive = 304,
                     kTitle = 305;

// An event as libxcb hands it over: in a buffer of the generic event's size.
template <typename Event>
xcb_generic_event_t AsReceived(const Event& e) {
  // The generic event is larger than a 32-byte wire event, so zeroing it first leaves no stray
  // bytes behind the copied part. The assertion stops an event type that would not fit.
  xcb_generic_event_t g{};
  static_assert(sizeof e <= sizeof g);
  std::memcpy(&g, &e, sizeof e);
  return g;
}

xcb_generic_event_t PropertyChanged(xcb_window_t window, xcb_atom_t atom) {
  xcb_property_notify_event_t e{};
  e.response_type = XCB_PROPERTY_NOTIFY;
  e.window = window;
  e.atom = atom;
  return AsReceived(e);
}

// Every structure event starts with the window it was selected on, then
// the window it is about.
xcb_generic_event_t StructureEvent(std::uint8_t type, xcb_window_t on, xcb_window_t window,
                                   bool sent = false) {
  // The configure layout serves for the other structure types too, because `event` and `window`
  // sit at the same offsets in them. Position and size stay 0, so no test here may depend on them.
  xcb_configure_notify_event_t e{};
  // The top bit marks an event that came through SendEvent, as a window manager's own
  // ConfigureNotify does: type 22 (0x16) arrives as 0x96. Code that compares types has to mask
  // that bit off first.
  e.response_type = static_cast<std::uint8_t>(type | (sent ? 0x80 : 0));
  e.event = on;
  e.window = window;
  return AsReceived(e);
}

WindowInfo Info(xcb_window_t w, const char* title) {
  WindowInfo info;
  info.id = w;
  info.title = title;
  info.outer = {10, 10, 410, 310};
  info.visible = true;
  return info;
}

// A full cache: the client list, and facts for two windows. Both kinds of selection are recorded
// here because the cache hands back nothing whose changes it would not hear of.
WindowCache Filled() {
  WindowCache cache(kRoot, {kStacking, kClientList, kWmCheck});
  cache.RootWatched();
  cache.KeepClients({kClient, kOther}, kCheck);
  for (const xcb_window_t w : {kClient, kOther}) {
    cache.MarkWatched(w);
    cache.KeepFacts(w, Info(w, "kept"));
  }
  return cache;
}

TEST(WindowCache, EachEventForgetsWhatItMadeStaleAndNothingElse) {
  struct Case {
    const char* name;
    xcb_generic_event_t event;
    bool listKept, clientKept, otherKept;
  };
  // An event on kClient costs that window's facts alone, and a property change on the root or the
  // check window costs the list at most. A structure event on the root or the check window costs
  // everything: the cache was never told which client kFrame holds, so it cannot spare one.
  const Case cases[] = {
      {"the client's title changed", PropertyChanged(kClient, kTitle), true, false, true},
      {"the stacking order changed", PropertyChanged(kRoot, kStacking), false, true, true},
      {"the client list changed", PropertyChanged(kRoot, kClientList), false, true, true},
      {"another window manager took over", PropertyChanged(kRoot, kWmCheck), false, true, true},
      {"the check window's property changed", PropertyChanged(kCheck, kWmCheck), false, true, true},
      {"the active window changed", PropertyChanged(kRoot, kActive), true, true, true},
      {"the client was resized", StructureEvent(XCB_CONFIGURE_NOTIFY, kClient, kClient), true,
       false, true},
      {"the window manager says the client moved",
       StructureEvent(XCB_CONFIGURE_NOTIFY, kClient, kClient, true), true, false, true},
      {"the client was unmapped", StructureEvent(XCB_UNMAP_NOTIFY, kClient, kClient), true, false,
       true},
      {"the client was mapped", StructureEvent(XCB_MAP_NOTIFY, kClient, kClient), true, false,
       true},
      {"the client was reparented", StructureEvent(XCB_REPARENT_NOTIFY, kClient, kClient), true,
       false, true},
      {"the client went", StructureEvent(XCB_DESTROY_NOTIFY, kClient, kClient), true, false, true},
      {"a frame moved", StructureEvent(XCB_CONFIGURE_NOTIFY, kRoot, kFrame), false, false, false},
      {"a frame was unmapped", StructureEvent(XCB_UNMAP_NOTIFY, kRoot, kFrame), false, false,
       false},
      {"a window appeared under the root", StructureEvent(XCB_CREATE_NOTIFY, kRoot, 0x600001),
       false, false, false},
      {"a frame moved by gravity", StructureEvent(XCB_GRAVITY_NOTIFY, kRoot, kFrame), false, false,
       false},
      {"the window manager's check window went", StructureEvent(XCB_DESTROY_NOTIFY, kCheck, kCheck),
       false, false, false},
      {"an error of a request nobody waited for", xcb_generic_event_t{}, true, true, true},
      {"a keyboard map change", StructureEvent(XCB_MAPPING_NOTIFY, 0, 0), true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new cache for each row, so that what one event forgot cannot pass for the work of the
    // next.
    WindowCache cache = Filled();
    cache.Notice(c.event);
    EXPECT_EQ(cache.Clients() != nullptr, c.listKept);
    EXPECT_EQ(cache.Facts(kClient) != nullptr, c.clientKept);
    EXPECT_EQ(cache.Facts(kOther) != nullptr, c.otherKept);
  }
}

// Facts need two selections, the root's and the window's own. The first cache lacks the root's and
// the second lacks the client's, so each is shown to be required while the other is present.
TEST(WindowCache, KeepsNothingWithoutTheEventsThatWouldTellOfAChange) {
  WindowCache unwatchedRoot(kRoot, {kStacking, kClientList, kWmCheck});
  unwatchedRoot.KeepClients({kClient}, kCheck);
  unwatchedRoot.MarkWatched(kClient);
  unwatchedRoot.KeepFacts(kClient, Info(kClient, "kept"));
  EXPECT_EQ(unwatchedRoot.Clients(), nullptr) << "the root's events are not selected";
  EXPECT_EQ(unwatchedRoot.Facts(kClient), nullptr);

  WindowCache cache(kRoot, {kStacking, kClientList, kWmCheck});
  cache.RootWatched();
  cache.KeepFacts(kClient, Info(kClient, "kept"));
  EXPECT_EQ(cache.Facts(kClient), nullptr) << "the client's events are not selected";
}

TEST(WindowCache, AWindowThatWentIsSelectedAgainWhenItsIdComesBack) {
  WindowCache cache = Filled();
  cache.Notice(StructureEvent(XCB_DESTROY_NOTIFY, kClient, kClient));
  EXPECT_FALSE(cache.Watched(kClient));
  EXPECT_TRUE(cache.Watched(kOther));
  // The server may give a freed id to a new window, which starts with no events selected. With the
  // old mark gone, these facts are not kept until MarkWatched is called for the id again.
  cache.KeepFacts(kClient, Info(kClient, "a new window with the old id"));
  EXPECT_EQ(cache.Facts(kClient), nullptr);
}

TEST(WindowCache, WindowsNoLongerListedAreForgotten) {
  WindowCache cache = Filled();
  const xcb_window_t listed[] = {kOther};
  // Unlike Clear, this drops the selection mark along with the facts of a window missing from the
  // list. The title check shows that the listed window's facts are the same ones as before.
  cache.ForgetUnlisted(listed);
  EXPECT_EQ(cache.Facts(kClient), nullptr);
  EXPECT_FALSE(cache.Watched(kClient));
  ASSERT_NE(cache.Facts(kOther), nullptr);
  EXPECT_EQ(cache.Facts(kOther)->title, "kept");
}

TEST(WindowCache, ClearForgetsEverythingButTheSelections) {
  WindowCache cache = Filled();
  cache.Clear();
  EXPECT_EQ(cache.Clients(), nullptr);
  EXPECT_EQ(cache.Facts(kClient), nullptr);
  EXPECT_TRUE(cache.Watched(kClient)) << "the server still sends its events";
}

}  // namespace
}  // namespace kestrel::x11
