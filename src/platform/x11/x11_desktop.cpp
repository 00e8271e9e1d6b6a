// Connecting to the X server, probing what it offers, and failures.
#include "platform/x11/x11_desktop.h"

#include <xcb/shm.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/x11/pointer_mapping.h"
#include "platform/x11/x11_desktop_impl.h"

namespace kestrel {
namespace {

// One page, enough to learn whether the server can attach our segments.
constexpr std::size_t kProbeSegmentBytes = 4096;
// How long one call waits for the X server's answers in all. A working
// server answers in microseconds; one that takes this long is frozen or held
// by another client's grab.
constexpr auto kAnswerBound = std::chrono::milliseconds(3000);
constexpr std::string_view kNotAnswering = "the X server did not answer within 3 seconds";

// Why connecting failed after the server had let Kestrel in.
std::string ConnectProblem(const std::string& display, const x11::Link& link) {
  const std::string server = "X display \"" + display + "\" ";
  if (xcb_connection_has_error(link.c))
    return server + "closed the connection while Kestrel connected";
  if (link.timedOut) return server + "did not answer within 3 seconds while Kestrel connected";
  return server + "gave no usable answer while Kestrel connected";
}

std::string ConnectionProblem(int code) {
  switch (code) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      return "the display name is not valid";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "the display has no such screen";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
      return "out of memory";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
      return "a required extension is missing";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
      return "a request was too long";
    default:
      return "no X server answered there, or it refused the connection";
  }
}

xcb_screen_t* ScreenOf(const xcb_setup_t* setup, int number) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
    if (i == number) return it.data;
  }
  return nullptr;
}

// The layout of the root window's pixels, or a reason it is unusable.
x11::PixelLayout RootLayout(const xcb_setup_t* setup, const xcb_screen_t* screen,
                            std::string& problem) {
  x11::PixelLayout layout;
  layout.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  bool formatFound = false;
  const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
  for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i) {
    if (formats[i].depth == screen->root_depth) {
      layout.bitsPerPixel = formats[i].bits_per_pixel;
      layout.scanlinePadBits = formats[i].scanline_pad;
      formatFound = true;
    }
  }
  const xcb_visualtype_t* visual = nullptr;
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0 && !visual;
       xcb_depth_next(&d)) {
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0;
         xcb_visualtype_next(&v)) {
      if (v.data->visual_id == screen->root_visual) visual = v.data;
    }
  }
  if (!formatFound || !visual) {
    problem = "the X server does not describe its screen's pixel format";
    return layout;
  }
  if (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
      visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR) {
    problem = "the screen is not a true-colour screen (depth " +
              std::to_string(screen->root_depth) + "); Kestrel cannot read its pixels";
    return layout;
  }
  layout.redMask = visual->red_mask;
  layout.greenMask = visual->green_mask;
  layout.blueMask = visual->blue_mask;
  problem = x11::LayoutProblem(layout);
  return layout;
}

}  // namespace

// --- Connection ---

std::unique_ptr<X11Desktop> X11Desktop::Connect(const X11Options& options, std::string* error) {
  const auto fail = [error](std::string message) -> std::unique_ptr<X11Desktop> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  std::string name = options.display;
  if (name.empty()) {
    const char* env = std::getenv("DISPLAY");
    if (!env || !*env) return fail("no X display: DISPLAY is not set");
    name = env;
  }

  auto impl = std::make_unique<Impl>();
  // The one wait not bounded here: libxcb reads the server's answer to the
  // connection setup with a blocking read inside xcb_connect. Everything
  // after it is.
  impl->displayName = name;
  impl->conn = xcb_connect(name.c_str(), &impl->screenNumber);
  if (const int code = xcb_connection_has_error(impl->conn)) {
    return fail("cannot open X display \"" + name + "\": " + ConnectionProblem(code));
  }
  const xcb_setup_t* setup = xcb_get_setup(impl->conn);
  const xcb_screen_t* screen = ScreenOf(setup, impl->screenNumber);
  if (!screen)
    return fail("X display \"" + name + "\" has no screen " + std::to_string(impl->screenNumber));
  impl->root = screen->root;
  impl->layout = RootLayout(setup, screen, impl->layoutProblem);
  impl->useSharedMemory = options.useSharedMemory;

  // Every question goes out before the first answer is awaited, and one
  // round trip within the bound brings all their answers in: the library
  // calls below that block for an answer then find it there.
  xcb_connection_t* c = impl->conn;
  x11::Link& link = impl->link;
  link.c = c;
  link.deadline = std::chrono::steady_clock::now() + kAnswerBound;
  xcb_prefetch_extension_data(c, &xcb_shm_id);
  xcb_prefetch_extension_data(c, &xcb_test_id);
  xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(c, &impl->ewmh);
  const char kWmState[] = "WM_STATE";
  const xcb_intern_atom_cookie_t wmStateCookie =
      xcb_intern_atom(c, 0, sizeof kWmState - 1, kWmState);
  const xcb_get_keyboard_mapping_cookie_t keyboardCookie = impl->AskKeyboardMap();
  if (!x11::RoundTrip(link)) {
    // The atom replies are never read: they go with the connection.
    std::free(ewmhCookies);
    if (ewmhCookies) xcb_ewmh_connection_wipe(&impl->ewmh);
    return fail(ConnectProblem(name, link));
  }
  impl->ewmhAtoms = ewmhCookies && xcb_ewmh_init_atoms_replies(&impl->ewmh, ewmhCookies, nullptr);
  if (const auto atom = x11::Fetch<xcb_intern_atom_reply>(link, wmStateCookie))
    impl->wmStateAtom = atom->atom;
  impl->keyboardMap = impl->ReadKeyboardMap(keyboardCookie);
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  const xcb_query_extension_reply_t* test = xcb_get_extension_data(c, &xcb_test_id);
  const bool shmPresent = shm && shm->present;
  const bool testPresent = test && test->present;
  xcb_shm_query_version_cookie_t shmVersion{};
  xcb_test_get_version_cookie_t testVersion{};
  if (shmPresent) shmVersion = xcb_shm_query_version(c);
  if (testPresent)
    testVersion = xcb_test_get_version(c, XCB_TEST_MAJOR_VERSION, XCB_TEST_MINOR_VERSION);
  impl->hasSharedMemory =
      shmPresent && x11::Fetch<xcb_shm_query_version_reply>(link, shmVersion) != nullptr;
  impl->hasXTest =
      testPresent && x11::Fetch<xcb_test_get_version_reply>(link, testVersion) != nullptr;
  if (xcb_connection_has_error(c) || link.timedOut || !impl->ewmhAtoms ||
      impl->wmStateAtom == XCB_ATOM_NONE) {
    return fail(ConnectProblem(name, link));
  }
  // Changes among the root's children and of its properties arrive as
  // events from now on, so listings can keep what did not change.
  impl->cache = x11::WindowCache(impl->root,
                                 {impl->ewmh._NET_CLIENT_LIST_STACKING, impl->ewmh._NET_CLIENT_LIST,
                                  impl->ewmh._NET_SUPPORTING_WM_CHECK});
  const std::uint32_t rootEvents =
      XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  if (x11::Succeeded(link, xcb_change_window_attributes_checked(c, impl->root, XCB_CW_EVENT_MASK,
                                                                &rootEvents))) {
    impl->cache.RootWatched();
  }
  // The extension can be there and still refuse our memory (a server on
  // another host): find out now, once.
  if (impl->hasSharedMemory && impl->useSharedMemory) {
    impl->hasSharedMemory = impl->segment.Reserve(link, kProbeSegmentBytes);
  }
  return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(impl)));
}

std::unique_ptr<X11Desktop> ConnectX11Desktop(std::string* error) {
  return X11Desktop::Connect(X11Options{}, error);
}

X11Desktop::X11Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Desktop::~X11Desktop() = default;

X11Desktop::Impl::~Impl() {
  if (!conn) return;
  if (!lost && !xcb_connection_has_error(conn)) {
    link.deadline = std::chrono::steady_clock::now() + kAnswerBound;
    link.timedOut = false;
    ReleaseHeldInput();
  }
  segment.Release();
  if (ewmhAtoms) xcb_ewmh_connection_wipe(&ewmh);
  xcb_disconnect(conn);
}

// --- Failures ---

bool X11Desktop::Impl::Usable() {
  if (lost) return false;
  CheckConnection();
  if (lost) return false;
  link.deadline = std::chrono::steady_clock::now() + kAnswerBound;
  link.timedOut = false;
  DrainEvents();
  return true;
}

void X11Desktop::Impl::CheckConnection() {
  if (link.timedOut) Report(std::string(kNotAnswering));
  NoticeLoss();
}

void X11Desktop::Impl::NoticeLoss() {
  if (lost || !xcb_connection_has_error(conn)) return;
  lost = true;
  Report(std::string(kXConnectionLost));
}

void X11Desktop::Impl::Report(const std::string& message) {
  lastError = message;
  if (reported.insert(message).second && reporter) reporter(message);
}

void X11Desktop::Impl::DrainEvents() {
  // The changes of windows the cache watches; MappingNotify, which every
  // client receives; and errors of requests nobody waits for.
  while (xcb_generic_event_t* event = xcb_poll_for_event(conn)) {
    if ((event->response_type & 0x7F) == XCB_MAPPING_NOTIFY) {
      const std::uint8_t changed = reinterpret_cast<xcb_mapping_notify_event_t*>(event)->request;
      if (changed == XCB_MAPPING_KEYBOARD) keyboardMap.reset();
      if (changed == XCB_MAPPING_POINTER) pointerMap.reset();
    }
    cache.Notice(*event);
    std::free(event);
  }
}

void X11Desktop::Impl::CatchUp() {
  if (!x11::RoundTrip(link)) {
    cache.Clear();
    return;
  }
  DrainEvents();
}

bool X11Desktop::Impl::WindowManagerPresent() {
  const xcb_atom_t check = ewmh._NET_SUPPORTING_WM_CHECK;
  const auto rootCookie = x11::AskProperty(conn, root, check, XCB_ATOM_WINDOW, 1);
  const xcb_window_t known = wmCheckWindow;
  std::optional<xcb_get_property_cookie_t> knownCookie;
  if (known != x11::kNoXWindow)
    knownCookie = x11::AskProperty(conn, known, check, XCB_ATOM_WINDOW, 1);
  const auto firstLong = [](const x11::PropertyReply& p) -> xcb_window_t {
    const auto longs = x11::PropertyLongs(p);
    return longs.empty() ? x11::kNoXWindow : longs[0];
  };
  const xcb_window_t named = firstLong(x11::FetchProperty(link, rootCookie));
  const xcb_window_t knownNames =
      knownCookie ? firstLong(x11::FetchProperty(link, *knownCookie)) : 0;
  if (named == x11::kNoXWindow) {
    wmCheckWindow = x11::kNoXWindow;
    return false;
  }
  if (named == known && knownNames == known) return true;
  // Its end (or a change of its property) is then an event, and drops what
  // listings keep; selected before it is asked about, so none is missed.
  const std::uint32_t checkEvents =
      XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(conn, named, XCB_CW_EVENT_MASK, &checkEvents);
  // EWMH: the child window must carry the same property, naming itself; a
  // stale root property left by a window manager that died fails this.
  const xcb_window_t self =
      firstLong(x11::FetchProperty(link, x11::AskProperty(conn, named, check, XCB_ATOM_WINDOW, 1)));
  wmCheckWindow = self == named ? named : x11::kNoXWindow;
  return wmCheckWindow != x11::kNoXWindow;
}

ScreenSize X11Desktop::Impl::RootSize() {
  const auto geometry = x11::Fetch<xcb_get_geometry_reply>(link, xcb_get_geometry(conn, root));
  if (!geometry) return {};
  return {geometry->width, geometry->height};
}

// --- The seam ---

namespace {

// Whether a window id can name an X window at all.
bool IsXWindow(WindowId window) {
  return window != kNoWindow && window <= UINT32_MAX;
}

}  // namespace

std::vector<WindowInfo> X11Desktop::TopLevelWindows() {
  return impl_->Guarded(std::vector<WindowInfo>{}, [&] {
    std::vector<WindowInfo> list;
    impl_->CatchUp();
    const std::vector<xcb_window_t> clients = impl_->ClientWindows();
    for (std::optional<WindowInfo>& info : impl_->DescribeAll(clients)) {
      if (info) list.push_back(std::move(*info));
    }
    impl_->ForgetUnlisted(clients);
    return list;
  });
}

std::optional<WindowInfo> X11Desktop::Describe(WindowId window) {
  return impl_->Guarded(std::optional<WindowInfo>{}, [&]() -> std::optional<WindowInfo> {
    if (!IsXWindow(window)) return std::nullopt;
    const xcb_window_t w = static_cast<xcb_window_t>(window);
    impl_->CatchUp();
    return std::move(impl_->DescribeAll(std::span(&w, 1)).front());
  });
}

std::vector<std::string> X11Desktop::DescendantTitles(WindowId window) {
  return impl_->Guarded(std::vector<std::string>{}, [&] {
    return IsXWindow(window) ? impl_->Descendants(static_cast<xcb_window_t>(window))
                             : std::vector<std::string>{};
  });
}

WindowId X11Desktop::WindowAt(Point screen) {
  return impl_->Guarded(kNoWindow, [&] { return impl_->WindowAtPoint(screen); });
}

WindowId X11Desktop::Foreground() {
  return impl_->Guarded(kNoWindow, [&] { return impl_->ForegroundWindow(); });
}

bool X11Desktop::BringToFront(WindowId window) {
  return impl_->Guarded(false, [&] {
    return IsXWindow(window) && impl_->Activate(static_cast<xcb_window_t>(window));
  });
}

std::vector<WindowId> X11Desktop::OwnWindows() {
  // The windows registered here are known without asking the server.
  return impl_->Guarded(impl_->ownWindows, [&] {
    std::vector<WindowId> own = impl_->ownWindows;
    for (WindowId w : impl_->OwnWindowList()) {
      if (std::find(own.begin(), own.end(), w) == own.end()) own.push_back(w);
    }
    return own;
  });
}

bool X11Desktop::Capture(const WindowRect& area, Bitmap& into) {
  return impl_->Guarded(false, [&] { return impl_->CaptureArea(area, into); });
}

bool X11Desktop::CaptureLent(const WindowRect& area, Bitmap& into, LentPixels& lent) {
  return impl_->Guarded(false, [&] { return impl_->LendArea(area, into, lent); });
}

std::optional<Point> X11Desktop::CursorPosition() {
  return impl_->Guarded(std::optional<Point>{}, [&] { return impl_->Cursor(); });
}

bool X11Desktop::MoveCursor(Point screen) {
  return impl_->Guarded(false, [&] {
    return impl_->FakeInput(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(screen.x),
                            static_cast<std::int16_t>(screen.y));
  });
}

bool X11Desktop::SendButton(MouseButton button, bool down) {
  return impl_->Guarded(false, [&] { return impl_->SendButtonEvent(button, down); });
}

bool X11Desktop::SendKey(Key key, bool down) {
  return impl_->Guarded(false, [&] { return impl_->SendKeyEvent(key, down); });
}

bool X11Desktop::IsButtonHeld(MouseButton button) {
  return impl_->Guarded(false, [&] { return impl_->ButtonHeld(button); });
}

bool X11Desktop::ButtonsSwapped() {
  return impl_->Guarded(false, [&] { return x11::PrimaryIsRightButton(impl_->PointerMapping()); });
}

ScreenSize X11Desktop::Screen() {
  return impl_->Guarded(ScreenSize{}, [&] { return impl_->RootSize(); });
}

// --- Own windows and state ---

void X11Desktop::AddOwnWindow(WindowId window) {
  if (std::find(impl_->ownWindows.begin(), impl_->ownWindows.end(), window) ==
      impl_->ownWindows.end()) {
    impl_->ownWindows.push_back(window);
  }
}

void X11Desktop::RemoveOwnWindow(WindowId window) {
  std::erase(impl_->ownWindows, window);
}

bool X11Desktop::HasSharedMemory() const {
  return impl_->hasSharedMemory;
}
bool X11Desktop::HasInput() const {
  return impl_->hasXTest;
}

bool X11Desktop::HasWindowManager() {
  return impl_->Guarded(false, [&] { return impl_->WindowManagerPresent(); });
}

bool X11Desktop::ConnectionLost() {
  impl_->NoticeLoss();
  return impl_->lost;
}
const std::string& X11Desktop::DisplayName() const {
  return impl_->displayName;
}
const std::string& X11Desktop::LastError() const {
  return impl_->lastError;
}

void X11Desktop::SetErrorReporter(std::function<void(std::string_view)> report) {
  impl_->reporter = std::move(report);
}

}  // namespace kestrel
