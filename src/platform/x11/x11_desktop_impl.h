// The X11 desktop's private state, shared by its source files.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/x11/keyboard_map.h"
#include "platform/x11/pixel_layout.h"
#include "platform/x11/shm_segment.h"
#include "platform/x11/window_cache.h"
#include "platform/x11/window_geometry.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/xcb_reply.h"

namespace kestrel {
namespace x11 {

// What a window keeps for its whole life once set (ICCCM and EWMH ask
// clients to set both before the window is mapped): remembered per window
// while it is listed, so a listing need not ask again.
struct LastingFacts {
  std::string className;
  std::optional<WindowType> declaredType;  // from _NET_WM_WINDOW_TYPE; none when not set
};

// Everything asked about one window, sent before any answer is read. What
// is already known lasting is not asked again (`lasting` set, no cookies).
struct FactsRequest {
  xcb_window_t window = kNoXWindow;
  const LastingFacts* lasting = nullptr;
  bool watching = false;  // its events were selected with these questions
  xcb_get_window_attributes_cookie_t attributes{};
  xcb_get_geometry_cookie_t geometry{};
  xcb_translate_coordinates_cookie_t origin{};
  xcb_query_tree_cookie_t tree{};
  xcb_get_property_cookie_t netName{}, name{}, wmClass{}, extents{}, netState{}, wmState{}, type{},
      transientFor{};
};

}  // namespace x11

struct X11Desktop::Impl {
  Impl() = default;
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // --- Connection and failures (x11_desktop.cpp) ---
  // False once the connection is gone (reported once); drains stray events
  // and gives the call its time to wait for answers.
  bool Usable();
  // Notices a connection that failed, or a server that stopped answering,
  // during the last requests.
  void CheckConnection();
  // Notices (and reports once) a connection that libxcb has marked failed.
  void NoticeLoss();
  // One call of the seam: `call` runs when the connection is usable, the
  // failures of its requests are noticed afterwards, and once the
  // connection is lost the call answers `fallback`.
  template <typename T, typename Call>
  T Guarded(T fallback, Call&& call) {
    T answer = Usable() ? call() : fallback;
    CheckConnection();
    return lost ? fallback : answer;
  }
  // Remembers a failure and tells the reporter the first time it is met.
  void Report(const std::string& message);
  void DrainEvents();
  // A round trip, then every event that came before its answer read: what
  // the cache still holds is then as fresh as an answer asked for now. The
  // cache is emptied when the server does not answer.
  void CatchUp();
  // Whether an EWMH window manager runs: the root's _NET_SUPPORTING_WM_CHECK
  // names a window whose own property names itself.
  bool WindowManagerPresent();

  // --- Windows (x11_windows.cpp) ---
  // Clients of top-level windows, topmost first.
  std::vector<xcb_window_t> ClientWindows();
  std::vector<xcb_window_t> ClientsFromTree();
  struct ClientFound {
    xcb_window_t client = x11::kNoXWindow;
    std::uint32_t wmState = 0;  // ICCCM state of the client; 0 when it has none
    bool hasWmState = false;
  };
  // For each window, the window at or below it that carries WM_STATE
  // (searched breadth-first, a few levels deep), or the window itself.
  std::vector<ClientFound> FindClients(std::span<const xcb_window_t> windows);
  // The root's child that holds `window`; x11::kNoXWindow when it is gone.
  xcb_window_t TopAncestor(xcb_window_t window);
  // --- What a window is (x11_window_facts.cpp) ---
  // Facts of many windows, asked all at once; nullopt for a window that has gone.
  std::vector<std::optional<WindowInfo>> DescribeAll(std::span<const xcb_window_t> windows);
  x11::FactsRequest AskFacts(xcb_window_t window);
  // The facts asked for; nullopt when the window has gone.
  std::optional<WindowInfo> ReadFacts(const x11::FactsRequest& request);
  std::optional<x11::FrameGeometry> FrameHolding(xcb_window_t parent);
  std::string TitleOf(const x11::PropertyReply& netName, const x11::PropertyReply& name) const;
  // The first window type the list names that Kestrel knows; nullopt when none.
  std::optional<WindowType> DeclaredType(const x11::PropertyReply& types) const;
  // Forgets the lasting facts of every window not in `listed`.
  void ForgetUnlisted(std::span<const xcb_window_t> listed);
  std::optional<xcb_window_t> ActiveWindowProperty();
  bool IsAlive(xcb_window_t window);
  WindowId WindowAtPoint(Point screen);
  WindowId ForegroundWindow();
  bool Activate(xcb_window_t window);
  // Waits until the window manager has handled every message sent to it so
  // far; false when it cannot tell (no _NET_REQUEST_FRAME_EXTENTS) or the
  // bound passed.
  bool WindowManagerRoundTrip();
  std::vector<std::string> Descendants(xcb_window_t window);
  std::vector<WindowId> OwnWindowList();

  // --- Capture (x11_capture.cpp) ---
  bool CaptureArea(const WindowRect& area, Bitmap& into);
  bool LendArea(const WindowRect& area, Bitmap& into, LentPixels& lent);
  // Makes `into` a 32-bit bitmap of the area's size; false when too large.
  bool MakeBuffer(const WindowRect& area, Bitmap& into);
  // The pixels of an area asked for and not yet read: its part on a screen of
  // the size given (none: all of it off the screen, nothing asked), where
  // that part lies in the area, and how it was asked for.
  struct PixelRequest {
    std::optional<WindowRect> part;
    Point at;
    bool shared = false;
    unsigned int sequence = 0;
  };
  PixelRequest AskPixels(const WindowRect& area, ScreenSize screen);
  // Asks for the screen's size and the area's pixels at once; nullopt when
  // nothing can be captured.
  std::optional<PixelRequest> AskArea(const WindowRect& area);
  // Reads the answer into `into` (made the area's size), black off the
  // screen; false when no pixels came.
  bool TakePixels(const PixelRequest& request, const WindowRect& area, Bitmap& into);
  void DropPixels(const PixelRequest& request);
  bool CaptureGetImage(const WindowRect& part, Bitmap& into, Point at);
  bool ConvertImage(xcb_get_image_reply_t* reply, const WindowRect& part, Bitmap& into, Point at);

  // --- Input (x11_input.cpp) ---
  bool FakeInput(std::uint8_t type, std::uint8_t detail, std::int16_t x, std::int16_t y);
  bool SendButtonEvent(MouseButton button, bool down);
  bool SendKeyEvent(Key key, bool down);
  // The key that types `keysym`, from the keyboard map (fetched when it is
  // not known yet or changed since); 0 when there is none or the map could
  // not be read.
  std::uint8_t KeycodeOf(std::uint32_t keysym);
  xcb_get_keyboard_mapping_cookie_t AskKeyboardMap();
  // The map, waited for within the call's bound; nullopt when it did not come.
  std::optional<x11::KeyboardMap> ReadKeyboardMap(xcb_get_keyboard_mapping_cookie_t cookie);
  std::vector<std::uint8_t> PointerMapping();
  bool ButtonHeld(MouseButton button);
  std::optional<Point> Cursor();
  void ReleaseHeldInput();
  ScreenSize RootSize();

  std::string displayName;
  xcb_connection_t* conn = nullptr;
  x11::Link link;  // conn, and how long the current call may wait for answers
  int screenNumber = 0;
  xcb_window_t root = x11::kNoXWindow;
  xcb_ewmh_connection_t ewmh{};
  bool ewmhAtoms = false;
  xcb_atom_t wmStateAtom = XCB_ATOM_NONE;
  xcb_window_t wmCheckWindow = x11::kNoXWindow;  // last verified
  // An unmapped window whose frame extents the window manager is asked for,
  // to learn when it has caught up; and for which manager that works.
  xcb_window_t roundTripWindow = x11::kNoXWindow;
  xcb_window_t roundTripManager = x11::kNoXWindow;
  bool roundTripSupported = false;

  x11::PixelLayout layout;
  std::string layoutProblem;
  bool useSharedMemory = true;
  bool hasSharedMemory = false;
  x11::ShmSegment segment;

  bool hasXTest = false;
  // The keyboard map; nullopt until it is read, and again once the server
  // says it changed (MappingNotify).
  std::optional<x11::KeyboardMap> keyboardMap;
  // The pointer mapping; nullopt until it is read, and again once the server
  // says it changed (MappingNotify), which every client is sent.
  std::optional<std::vector<std::uint8_t>> pointerMap;
  // The screen's size as the last capture found it; 0 x 0 before the first.
  ScreenSize capturedScreen;
  bool buttonDown[3] = {false, false, false};
  bool keyDown[2] = {false, false};

  std::vector<WindowId> ownWindows;
  std::unordered_map<xcb_window_t, x11::LastingFacts> lasting;
  x11::WindowCache cache;

  bool lost = false;
  std::string lastError;
  std::set<std::string> reported;
  std::function<void(std::string_view)> reporter;
};

}  // namespace kestrel
