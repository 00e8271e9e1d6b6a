/*
 * Acts as an independent X client that creates, moves, stacks and removes windows, injects input
 * and reads back what the server and window manager made of it. Requests go out on one connection;
 * Sync settles them with the server, while effects that depend on a window manager are polled for
 * through WaitUntil until they show or a time bound passes. Create records top-level windows in
 * made_, and the destructor removes those still there. Event readers share the connection's single
 * queue, so an event one of them discards is gone for the others.
 */
#include "tests/x11/support/test_client.h"

#include <xcb/xcb_icccm.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <thread>

namespace kestrel::xtest {
namespace {

constexpr auto kPollStep = std::chrono::milliseconds(5);
// Keeps each image request small: 64 rows of 1000 pixels at 4 bytes are 256000 bytes, below the
// 262140 a core X request can hold.
constexpr std::int32_t kRowsPerPutImage = 64;

// XCB replies and errors are malloc'ed and belong to the caller, so they are released with free,
// which also accepts the null of a failed request. Copying is barred because two owners would free
// the same block.
template <typename T>
struct Owned {
  T* p;
  explicit Owned(T* q) : p(q) {}
  ~Owned() { std::free(p); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// The condition is tested before the clock, so it runs at least once and gets another try after
// the last sleep. Round trips inside it can stretch the wait beyond the bound.
template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

}  // namespace

struct TestClient::KeySymbols {
  xcb_key_symbols_t* syms = nullptr;
  ~KeySymbols() {
    if (syms) xcb_key_symbols_free(syms);
  }
};

// Swaps the outer bytes, since a Bitmap colour keeps red lowest and the pixel keeps it at bits 16
// to 23: 0x112233 becomes 0x332211. The top byte is dropped.
std::uint32_t PixelValue(std::uint32_t colour) {
  const std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return r << 16 | g << 8 | b;
}

TestClient::TestClient(const std::string& display) : keys_(std::make_unique<KeySymbols>()) {
  conn_ = xcb_connect(display.c_str(), nullptr);
  // Leaves root_ and the key symbols unset; callers must look at Ok() before using the client.
  if (xcb_connection_has_error(conn_)) return;
  root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
  keys_->syms = xcb_key_symbols_alloc(conn_);
}

TestClient::~TestClient() {
  // The key symbols were allocated from the connection, so they go before it is closed.
  keys_.reset();
  if (conn_ && Ok() && !made_.empty()) {
    const bool managed = WindowManagerRunning();
    for (const xcb_window_t w : made_) xcb_destroy_window(conn_, w);
    Sync();
    const xcb_atom_t stacking = Atom("_NET_CLIENT_LIST_STACKING");
    if (managed) {
      // Waits for the manager's list to drop these windows too, so that a following client does
      // not find them there. A failed read ends the wait, as there is nothing more to learn.
      WaitUntil(
          [&] {
            Owned<xcb_get_property_reply_t> s(xcb_get_property_reply(
                conn_, xcb_get_property(conn_, 0, root_, stacking, XCB_ATOM_WINDOW, 0, 4096),
                nullptr));
            if (!s) return true;
            const auto* list = static_cast<const xcb_window_t*>(xcb_get_property_value(s.p));
            const int n = xcb_get_property_value_length(s.p) / 4;
            return std::none_of(made_.begin(), made_.end(), [&](xcb_window_t w) {
              return std::find(list, list + n, w) != list + n;
            });
          },
          kWindowBound);
    }
  }
  if (conn_) xcb_disconnect(conn_);
}

bool TestClient::Ok() const {
  return conn_ && !xcb_connection_has_error(conn_);
}

// Creates the atom if the server lacks it, so XCB_ATOM_NONE means the request itself failed. Each
// call costs a round trip.
xcb_atom_t TestClient::Atom(const std::string& name) {
  Owned<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
      conn_, xcb_intern_atom(conn_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr));
  return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The server handles a connection's requests in order, so the answer to this harmless question
// proves the earlier ones were carried out. It says nothing about a window manager, which acts on
// its own connection; SyncWindowManager covers that.
void TestClient::Sync() {
  std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
}

bool TestClient::SyncWindowManager() {
  Sync();
  if (!WindowManagerRunning()) return true;
  const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
  // The probe is made once, never mapped, and reused by later calls. It exists to have a window
  // the manager can answer about.
  if (probe_ == XCB_WINDOW_NONE) {
    probe_ = xcb_generate_id(conn_);
    xcb_create_window(conn_, 0, probe_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
  }
  // Removes the previous answer; otherwise the loop below would take it for the new one and return
  // too early.
  xcb_delete_property(conn_, probe_, extents);
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = probe_;
  event.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(conn_, 0, root_,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(conn_);
  // The manager handles its events in order, so its answer follows all of
  // the earlier ones.
  const auto deadline = std::chrono::steady_clock::now() + kWindowBound;
  for (;;) {
    Owned<xcb_get_property_reply_t> e(xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, probe_, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // The answer is four 32-bit values, one for each side of the frame, hence 16 bytes.
    if (e && xcb_get_property_value_length(e.p) == 16) return true;
    if (std::chrono::steady_clock::now() >= deadline || xcb_connection_has_error(conn_)) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A manager that follows EWMH keeps one window id, 4 bytes, in this root property. Where it is
// absent, callers skip the waits that need a manager.
bool TestClient::WindowManagerRunning() {
  Owned<xcb_get_property_reply_t> p(xcb_get_property_reply(
      conn_,
      xcb_get_property(conn_, 0, root_, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  return p && xcb_get_property_value_length(p.p) == 4;
}

xcb_window_t TestClient::ActiveWindow() {
  Owned<xcb_get_property_reply_t> p(xcb_get_property_reply(
      conn_, xcb_get_property(conn_, 0, root_, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  if (!p || xcb_get_property_value_length(p.p) != 4) return XCB_WINDOW_NONE;
  return *static_cast<xcb_window_t*>(xcb_get_property_value(p.p));
}

// Sets every property before mapping, because a window manager reads them when the map request
// reaches it. A mapped top-level window is returned once it is viewable and, under a manager,
// listed. On a timeout the result is XCB_WINDOW_NONE, but the window stays in made_ and is
// destroyed with the client.
xcb_window_t TestClient::Create(const WindowPlan& plan) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
  const xcb_window_t parent = plan.parent ? plan.parent : root_;
  const xcb_window_t w = xcb_generate_id(conn_);
  const std::uint32_t width = static_cast<std::uint32_t>(plan.rect.Width());
  const std::uint32_t height = static_cast<std::uint32_t>(plan.rect.Height());

  std::uint32_t mask = XCB_CW_EVENT_MASK;
  std::vector<std::uint32_t> values;
  xcb_pixmap_t pixmap = XCB_PIXMAP_NONE;
  if (plan.picture && !plan.picture->Empty()) {
    // A background pixmap: the server repaints it whenever the window is
    // exposed, so the picture stays without an event loop here.
    pixmap = xcb_generate_id(conn_);
    xcb_create_pixmap(conn_, screen->root_depth, pixmap, root_, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height));
    const xcb_gcontext_t gc = xcb_generate_id(conn_);
    xcb_create_gc(conn_, gc, pixmap, 0, nullptr);
    const Bitmap& pic = *plan.picture;
    const std::int32_t w32 = std::min<std::int32_t>(pic.width, static_cast<std::int32_t>(width));
    const std::int32_t h32 = std::min<std::int32_t>(pic.height, static_cast<std::int32_t>(height));
    std::vector<std::uint32_t> rows;
    // A picture 860 rows high goes out as 13 strips of 64 and a last one of 28. Width and height
    // were cut to the window's, so a larger picture loses its right and bottom parts.
    for (std::int32_t top = 0; top < h32; top += kRowsPerPutImage) {
      const std::int32_t count = std::min(kRowsPerPutImage, h32 - top);
      rows.assign(static_cast<std::size_t>(w32) * static_cast<std::size_t>(count), 0);
      for (std::int32_t y = 0; y < count; ++y)
        for (std::int32_t x = 0; x < w32; ++x)
          rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(w32) +
               static_cast<std::size_t>(x)] = PixelValue(pic.Colour(x, top + y));
      xcb_put_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(w32),
                    static_cast<std::uint16_t>(count), 0, static_cast<std::int16_t>(top), 0,
                    screen->root_depth, static_cast<std::uint32_t>(rows.size() * 4),
                    reinterpret_cast<const std::uint8_t*>(rows.data()));
    }
    xcb_free_gc(conn_, gc);
    mask |= XCB_CW_BACK_PIXMAP;
    // Values must follow the order of the mask bits, lowest first: the background comes before the
    // event mask in both branches.
    values = {pixmap, plan.eventMask};
  } else {
    mask |= XCB_CW_BACK_PIXEL;
    values = {PixelValue(plan.colour), plan.eventMask};
  }
  xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, parent,
                    static_cast<std::int16_t>(plan.rect.left),
                    static_cast<std::int16_t>(plan.rect.top), static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, mask, values.data());
  // Child windows are left out because the server destroys them with their parent.
  if (!plan.parent) made_.push_back(w);
  // The window keeps its own reference to the background, so the id can be freed once the window
  // has been created, but not before.
  if (pixmap != XCB_PIXMAP_NONE) xcb_free_pixmap(conn_, pixmap);

  // WM_CLASS is two strings, each ended by a zero byte: "chromium" and "Chromium" give 18 bytes.
  // The size is passed explicitly because of the zero in the middle.
  std::string wmClass = plan.instance + '\0' + plan.className + '\0';
  xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
  if (!plan.title.empty()) SetTitle(w, plan.title);
  // Comes after SetTitle so that it replaces WM_NAME alone; with both titles given, _NET_WM_NAME
  // keeps the UTF-8 one.
  if (!plan.latin1Title.empty()) {
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(plan.latin1Title.size()),
                        plan.latin1Title.data());
  }
  if (!plan.type.empty()) {
    const xcb_atom_t type = Atom(plan.type);
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, 1, &type);
  }
  if (plan.transientFor) {
    const xcb_window_t owner = *plan.transientFor;
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                        32, 1, &owner);
  }
  // The position is the user's choice, so a window manager keeps it.
  xcb_size_hints_t hints{};
  xcb_icccm_size_hints_set_position(&hints, 1, plan.rect.left, plan.rect.top);
  xcb_icccm_size_hints_set_size(&hints, 1, static_cast<std::int32_t>(width),
                                static_cast<std::int32_t>(height));
  xcb_icccm_set_wm_normal_hints(conn_, w, &hints);
  // A manager handles neither unmapped windows nor children of other windows, so waiting for it
  // here would run into the bound.
  if (!plan.map || plan.parent) {
    if (plan.map) xcb_map_window(conn_, w);
    Sync();
    return w;
  }
  xcb_map_window(conn_, w);
  xcb_flush(conn_);
  if (!WaitViewable(w, true)) return XCB_WINDOW_NONE;
  if (WindowManagerRunning() && !WaitManaged(w)) return XCB_WINDOW_NONE;
  Sync();
  return w;
}

// Needs both signs that the manager has taken the window over: frame extents on the window itself
// and an entry in the root's stacking list. A failed read counts as not yet.
bool TestClient::WaitManaged(xcb_window_t window) {
  const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
  const xcb_atom_t stacking = Atom("_NET_CLIENT_LIST_STACKING");
  return WaitUntil(
      [&] {
        Owned<xcb_get_property_reply_t> e(xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        Owned<xcb_get_property_reply_t> s(xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, root_, stacking, XCB_ATOM_WINDOW, 0, 4096), nullptr));
        if (!e || xcb_get_property_value_length(e.p) != 16 || !s) return false;
        const auto* list = static_cast<const xcb_window_t*>(xcb_get_property_value(s.p));
        const int n = xcb_get_property_value_length(s.p) / 4;
        return std::find(list, list + n, window) != list + n;
      },
      kWindowBound);
}

void TestClient::Destroy(xcb_window_t window) {
  // Forgotten first, so that the destructor does not destroy the same id again.
  std::erase(made_, window);
  xcb_destroy_window(conn_, window);
  Sync();
}

void TestClient::Unmap(xcb_window_t window) {
  xcb_unmap_window(conn_, window);
  // ICCCM: a client withdrawing a window also sends a synthetic UnmapNotify
  // to the root, so the window manager notices.
  xcb_unmap_notify_event_t event{};
  event.response_type = XCB_UNMAP_NOTIFY;
  event.event = root_;
  event.window = window;
  xcb_send_event(conn_, 0, root_,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(conn_);
  WaitViewable(window, false);
  if (WindowManagerRunning()) WaitUnlisted(window);
  Sync();
}

// The reverse of the list test in WaitManaged, except that a failed read counts as success here.
bool TestClient::WaitUnlisted(xcb_window_t window) {
  const xcb_atom_t stacking = Atom("_NET_CLIENT_LIST_STACKING");
  return WaitUntil(
      [&] {
        Owned<xcb_get_property_reply_t> s(xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, root_, stacking, XCB_ATOM_WINDOW, 0, 4096), nullptr));
        if (!s) return true;
        const auto* list = static_cast<const xcb_window_t*>(xcb_get_property_value(s.p));
        const int n = xcb_get_property_value_length(s.p) / 4;
        return std::find(list, list + n, window) == list + n;
      },
      kWindowBound);
}

// Writes the EWMH and the older ICCCM property, so readers of either see the same title. The Sync
// makes the change visible to other clients by the time this returns.
void TestClient::SetTitle(xcb_window_t window, const std::string& title) {
  xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"),
                      Atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(title.size()),
                      title.data());
  xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, Atom("UTF8_STRING"),
                      8, static_cast<std::uint32_t>(title.size()), title.data());
  Sync();
}

// Viewable means that the window and all its ancestors are mapped. A window that no longer exists
// gives no reply, so waiting for either state then ends in false.
bool TestClient::WaitViewable(xcb_window_t window, bool viewable) {
  return WaitUntil(
      [&] {
        Owned<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(
            conn_, xcb_get_window_attributes(conn_, window), nullptr));
        return a && (a->map_state == XCB_MAP_STATE_VIEWABLE) == viewable;
      },
      kWindowBound);
}

// Iconifying is a request to the window manager, sent through the root. Success takes two things:
// WM_STATE reading iconic and the window no longer being viewable.
bool TestClient::Iconify(xcb_window_t window) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom("WM_CHANGE_STATE");
  event.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
  xcb_send_event(conn_, 0, root_,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(conn_);
  const xcb_atom_t wmState = Atom("WM_STATE");
  return WaitUntil(
             [&] {
               Owned<xcb_get_property_reply_t> p(xcb_get_property_reply(
                   conn_, xcb_get_property(conn_, 0, window, wmState, wmState, 0, 2), nullptr));
               return p && xcb_get_property_value_length(p.p) >= 4 &&
                      *static_cast<std::uint32_t*>(xcb_get_property_value(p.p)) ==
                          XCB_ICCCM_WM_STATE_ICONIC;
             },
             kWindowBound) &&
         WaitViewable(window, false);
}

// Any change of position counts as done, and the final place is not compared with `to`, since a
// manager may allow for its frame. A move to the place the window already has waits out the bound
// and returns false.
bool TestClient::Move(xcb_window_t window, Point to) {
  const WindowRect before = ClientRect(window);
  const std::uint32_t position[] = {static_cast<std::uint32_t>(to.x),
                                    static_cast<std::uint32_t>(to.y)};
  xcb_configure_window(conn_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
  xcb_flush(conn_);
  return WaitUntil(
      [&] {
        const WindowRect now = ClientRect(window);
        return now.left != before.left || now.top != before.top;
      },
      kWindowBound);
}

bool TestClient::Raise(xcb_window_t window) {
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(conn_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_flush(conn_);
  // The root's child that holds the window (its frame under a window manager).
  xcb_window_t top = window;
  // Climbs from the window until the parent is the root: for a client inside a frame, `top` ends
  // as the frame. Sixteen levels bound the climb.
  for (int depth = 0; depth < 16; ++depth) {
    Owned<xcb_query_tree_reply_t> t(
        xcb_query_tree_reply(conn_, xcb_query_tree(conn_, top), nullptr));
    if (!t) return false;
    if (t->parent == root_) break;
    top = t->parent;
  }
  return WaitUntil(
      [&] {
        Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(conn_, xcb_query_tree(conn_, root_), nullptr));
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.p);
        // Children are listed from bottom to top, so the walk starts at the end. Unmapped and
        // override-redirect windows are passed over, and the first one left decides: with a menu
        // above the frame, the frame still counts as on top.
        for (int i = xcb_query_tree_children_length(tree.p) - 1; i >= 0; --i) {
          Owned<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(
              conn_, xcb_get_window_attributes(conn_, children[i]), nullptr));
          if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect)
            return children[i] == top;
        }
        return false;
      },
      kWindowBound);
}

// Geometry gives a position relative to the parent, so the corner is translated to the root
// instead: a client at (5, 30) in a frame at (100, 100) yields (105, 130). An empty rectangle
// means that a request failed.
WindowRect TestClient::ClientRect(xcb_window_t window) {
  Owned<xcb_get_geometry_reply_t> g(
      xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr));
  Owned<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
      conn_, xcb_translate_coordinates(conn_, window, root_, 0, 0), nullptr));
  if (!g || !t) return {};
  return {t->dst_x, t->dst_y, t->dst_x + g->width, t->dst_y + g->height};
}

WindowRect TestClient::FrameRect(xcb_window_t window) {
  xcb_window_t w = window;
  for (int depth = 0; depth < 16; ++depth) {
    Owned<xcb_query_tree_reply_t> t(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, w), nullptr));
    if (!t) return {};
    if (t->parent == root_) break;
    w = t->parent;
  }
  Owned<xcb_get_geometry_reply_t> g(
      xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, w), nullptr));
  if (!g) return {};
  // The size leaves out the border, which lies on both sides: x 100, width 400 and border 2 put
  // the right edge at 504. The position needs no translation, as `w` is a child of the root.
  return {g->x, g->y, g->x + g->width + 2 * g->border_width,
          g->y + g->height + 2 * g->border_width};
}

// Events that do not match are freed and lost, so waits must be made in the order the events are
// expected. The type has to be one whose window field lies where a button event has it. Null means
// the bound passed or the connection broke.
Event TestClient::WaitEvent(xcb_window_t window, std::uint8_t type,
                            std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(conn_)) {
      Event e(raw);
      // The top bit marks events sent by another client; masking it lets those match as well.
      const std::uint8_t t = e->response_type & 0x7F;
      if (t != type) continue;
      // Button and key events name their window at the same offset.
      const auto* input = reinterpret_cast<const xcb_button_press_event_t*>(e.get());
      if (input->event == window) return e;
    }
    if (std::chrono::steady_clock::now() >= deadline || xcb_connection_has_error(conn_))
      return nullptr;
    std::this_thread::sleep_for(kPollStep);
  }
}

void TestClient::DropEvents() {
  // Pulls in events the server has already produced, which would otherwise arrive after the queue
  // was emptied.
  Sync();
  while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) std::free(e);
}

// Takes the physical button, to which the server then applies the pointer mapping. The checked
// request waits for the server's verdict, so true means it accepted the input, not that a window
// has received it.
bool TestClient::FakeButton(std::uint8_t physical, bool down) {
  Owned<xcb_generic_error_t> e(xcb_request_check(
      conn_, xcb_test_fake_input_checked(conn_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                                         physical, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0)));
  return !e;
}

xcb_keycode_t TestClient::Keycode(std::uint32_t keysym) {
  Owned<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(keys_->syms, keysym));
  // The list ends with a zero, so a keysym on no key gives 0 either way. The first code is used
  // without regard to modifiers the keysym may need.
  return codes ? codes.p[0] : 0;
}

// A key pressed with `down` stays held on the server until a matching call releases it.
bool TestClient::FakeKey(std::uint32_t keysym, bool down) {
  const xcb_keycode_t code = Keycode(keysym);
  if (code == 0) return false;
  Owned<xcb_generic_error_t> e(xcb_request_check(
      conn_, xcb_test_fake_input_checked(conn_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code,
                                         XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0)));
  return !e;
}

// Entry i holds the logical number of physical button i + 1. The bytes are copied out because the
// map lies inside the reply, which is freed on return.
std::vector<std::uint8_t> TestClient::PointerMapping() {
  Owned<xcb_get_pointer_mapping_reply_t> r(
      xcb_get_pointer_mapping_reply(conn_, xcb_get_pointer_mapping(conn_), nullptr));
  if (!r) return {};
  const std::uint8_t* map = xcb_get_pointer_mapping_map(r.p);
  return {map, map + xcb_get_pointer_mapping_map_length(r.p)};
}

// The mapping needs as many entries as PointerMapping returns; with three buttons, {3, 2, 1} swaps
// left and right. The server answers busy, and this returns false, while a button whose number
// would change is held down.
bool TestClient::SetPointerMapping(const std::vector<std::uint8_t>& mapping) {
  Owned<xcb_set_pointer_mapping_reply_t> r(xcb_set_pointer_mapping_reply(
      conn_,
      xcb_set_pointer_mapping(conn_, static_cast<std::uint8_t>(mapping.size()), mapping.data()),
      nullptr));
  return r && r->status == XCB_MAPPING_STATUS_SUCCESS;
}

}  // namespace kestrel::xtest
