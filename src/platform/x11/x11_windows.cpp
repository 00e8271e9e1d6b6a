// Top-level windows: listing, describing, hit-testing, focus and activation.
#include <unistd.h>
#include <xcb/xcb_icccm.h>

#include <chrono>
#include <iterator>
#include <thread>

#include "platform/x11/text_properties.h"
#include "platform/x11/window_geometry.h"
#include "platform/x11/x11_desktop_impl.h"

namespace kestrel {
namespace {

using x11::AskProperty;
using x11::Fetch;
using x11::FetchProperty;
using x11::HasAtom;
using x11::PropertyReply;
using x11::TrimmedText;

// How far below a root child the client window carrying WM_STATE is looked
// for (window managers put it one or two levels down), and how many windows
// one search may visit in all.
constexpr int kClientSearchDepth = 4;
constexpr std::size_t kMaxSearchedWindows = 4096;
constexpr int kMaxAncestorDepth = 32;
constexpr int kMaxDescendantDepth = 8;
constexpr std::size_t kMaxDescendants = 1024;
// How long BringToFront waits for the window manager to make the window
// active, and how often it looks.
constexpr auto kActivationWait = std::chrono::milliseconds(500);
constexpr auto kActivationPoll = std::chrono::milliseconds(1);
// How long the window manager gets to answer a round trip.
constexpr auto kRoundTripWait = std::chrono::milliseconds(500);
constexpr std::size_t kMaxHostName = 256;

std::vector<xcb_window_t> ChildrenTopmostFirst(const x11::Reply<xcb_query_tree_reply_t>& tree) {
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  // QueryTree lists children bottom to top.
  return {std::make_reverse_iterator(children + count), std::make_reverse_iterator(children)};
}

}  // namespace

// --- Which windows are top-level ---

std::vector<xcb_window_t> X11Desktop::Impl::ClientWindows() {
  if (const std::vector<xcb_window_t>* known = cache.Clients()) return *known;
  const auto stackingCookie =
      AskProperty(conn, root, ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW);
  const bool managed = WindowManagerPresent();
  const PropertyReply stacking = FetchProperty(link, stackingCookie);
  std::vector<xcb_window_t> clients;
  if (managed && x11::PropertyPresent(stacking)) {
    // EWMH: _NET_CLIENT_LIST_STACKING runs from bottom to top.
    const auto windows = x11::PropertyLongs(stacking);
    clients.assign(windows.rbegin(), windows.rend());
  } else {
    clients = ClientsFromTree();
  }
  // A list read while the server did not answer in time may be cut short.
  if (!link.timedOut && !xcb_connection_has_error(conn)) cache.KeepClients(clients, wmCheckWindow);
  return clients;
}

std::vector<xcb_window_t> X11Desktop::Impl::ClientsFromTree() {
  const std::vector<xcb_window_t> children =
      ChildrenTopmostFirst(Fetch<xcb_query_tree_reply>(link, xcb_query_tree(conn, root)));
  std::vector<xcb_get_window_attributes_cookie_t> asked;
  asked.reserve(children.size());
  for (const xcb_window_t child : children) asked.push_back(xcb_get_window_attributes(conn, child));
  const std::vector<ClientFound> clients = FindClients(children);

  std::vector<xcb_window_t> list;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto attributes = Fetch<xcb_get_window_attributes_reply>(link, asked[i]);
    // Pop-up menus and tooltips bypass window management; they are no
    // application's top-level window.
    if (!attributes || attributes->override_redirect ||
        attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) {
      continue;
    }
    // Unmapped helpers (group leaders, clipboard owners) never count; an
    // iconified client of a window manager that has gone still does.
    const bool iconic = clients[i].hasWmState && clients[i].wmState == XCB_ICCCM_WM_STATE_ICONIC;
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE && !iconic) continue;
    list.push_back(clients[i].client);
  }
  return list;
}

std::vector<X11Desktop::Impl::ClientFound> X11Desktop::Impl::FindClients(
    std::span<const xcb_window_t> windows) {
  struct Node {
    xcb_window_t window;
    std::size_t owner;
  };
  std::vector<ClientFound> found(windows.size());
  std::vector<bool> done(windows.size(), false);
  std::vector<Node> level;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    found[i].client = windows[i];
    level.push_back({windows[i], i});
  }
  std::size_t searched = 0;
  for (int depth = 0; !level.empty(); ++depth) {
    std::vector<xcb_get_property_cookie_t> states;
    states.reserve(level.size());
    for (const Node& n : level)
      states.push_back(AskProperty(conn, n.window, wmStateAtom, wmStateAtom, 2));
    for (std::size_t k = 0; k < level.size(); ++k) {
      const PropertyReply state = FetchProperty(link, states[k]);
      const std::size_t owner = level[k].owner;
      if (done[owner] || !x11::PropertyPresent(state)) continue;
      const auto longs = x11::PropertyLongs(state);
      found[owner] = {level[k].window, longs.empty() ? 0u : longs[0], true};
      done[owner] = true;
    }
    searched += level.size();
    if (depth == kClientSearchDepth || searched >= kMaxSearchedWindows) break;

    std::vector<Node> parents;
    std::vector<xcb_query_tree_cookie_t> trees;
    for (const Node& n : level) {
      if (done[n.owner]) continue;
      parents.push_back(n);
      trees.push_back(xcb_query_tree(conn, n.window));
    }
    std::vector<Node> next;
    for (std::size_t k = 0; k < parents.size(); ++k) {
      for (const xcb_window_t child :
           ChildrenTopmostFirst(Fetch<xcb_query_tree_reply>(link, trees[k]))) {
        next.push_back({child, parents[k].owner});
      }
    }
    level = std::move(next);
  }
  return found;
}

xcb_window_t X11Desktop::Impl::TopAncestor(xcb_window_t window) {
  xcb_window_t current = window;
  for (int depth = 0; depth < kMaxAncestorDepth; ++depth) {
    const auto tree = Fetch<xcb_query_tree_reply>(link, xcb_query_tree(conn, current));
    if (!tree || tree->parent == x11::kNoXWindow) return x11::kNoXWindow;
    if (tree->parent == root) return current;
    current = tree->parent;
  }
  return x11::kNoXWindow;
}

std::vector<std::string> X11Desktop::Impl::Descendants(xcb_window_t window) {
  struct Node {
    xcb_window_t window;
    std::vector<std::size_t> children;
  };
  std::vector<Node> nodes{{window, {}}};
  std::vector<std::size_t> level{0};
  for (int depth = 0; depth < kMaxDescendantDepth && !level.empty(); ++depth) {
    std::vector<xcb_query_tree_cookie_t> trees;
    trees.reserve(level.size());
    for (const std::size_t i : level) trees.push_back(xcb_query_tree(conn, nodes[i].window));
    std::vector<std::size_t> next;
    for (std::size_t k = 0; k < level.size(); ++k) {
      const auto tree = Fetch<xcb_query_tree_reply>(link, trees[k]);
      if (!tree && depth == 0) return {};
      for (const xcb_window_t child : ChildrenTopmostFirst(tree)) {
        if (nodes.size() > kMaxDescendants) break;
        nodes[level[k]].children.push_back(nodes.size());
        next.push_back(nodes.size());
        nodes.push_back({child, {}});
      }
    }
    level = std::move(next);
  }

  std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> asked;
  asked.reserve(nodes.size());
  for (const Node& n : nodes) {
    asked.emplace_back(AskProperty(conn, n.window, ewmh._NET_WM_NAME, ewmh.UTF8_STRING),
                       AskProperty(conn, n.window, XCB_ATOM_WM_NAME));
  }
  std::vector<std::string> titles(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const PropertyReply netName = FetchProperty(link, asked[i].first);
    const PropertyReply name = FetchProperty(link, asked[i].second);
    titles[i] = TitleOf(netName, name);
  }

  // Depth first, each window before its children, children topmost first.
  std::vector<std::string> ordered;
  std::vector<std::size_t> stack(nodes[0].children.rbegin(), nodes[0].children.rend());
  while (!stack.empty()) {
    const std::size_t i = stack.back();
    stack.pop_back();
    ordered.push_back(std::move(titles[i]));
    stack.insert(stack.end(), nodes[i].children.rbegin(), nodes[i].children.rend());
  }
  return ordered;
}

// --- Where and which ---

WindowId X11Desktop::Impl::WindowAtPoint(Point p) {
  const std::vector<xcb_window_t> children =
      ChildrenTopmostFirst(Fetch<xcb_query_tree_reply>(link, xcb_query_tree(conn, root)));
  std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> asked;
  asked.reserve(children.size());
  for (const xcb_window_t child : children) {
    asked.emplace_back(xcb_get_window_attributes(conn, child), xcb_get_geometry(conn, child));
  }
  xcb_window_t hit = x11::kNoXWindow;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto attributes = Fetch<xcb_get_window_attributes_reply>(link, asked[i].first);
    const auto geometry = Fetch<xcb_get_geometry_reply>(link, asked[i].second);
    if (hit != x11::kNoXWindow || !attributes || !geometry) continue;
    // What the user sees there: input-only windows show nothing.
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
        attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) {
      continue;
    }
    const x11::FrameGeometry frame{geometry->x, geometry->y, geometry->width, geometry->height,
                                   geometry->border_width};
    if (x11::FrameRect(frame).Contains(p)) hit = children[i];
  }
  if (hit == x11::kNoXWindow) return kNoWindow;
  return FindClients(std::span(&hit, 1)).front().client;
}

std::optional<xcb_window_t> X11Desktop::Impl::ActiveWindowProperty() {
  const PropertyReply active =
      FetchProperty(link, AskProperty(conn, root, ewmh._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 1));
  const auto value = x11::PropertyLongs(active);
  if (value.empty()) return std::nullopt;
  return value[0];
}

bool X11Desktop::Impl::IsAlive(xcb_window_t window) {
  return Fetch<xcb_get_window_attributes_reply>(link, xcb_get_window_attributes(conn, window)) !=
         nullptr;
}

WindowId X11Desktop::Impl::ForegroundWindow() {
  if (WindowManagerPresent()) {
    // The property can name a window that has died since it was set.
    if (const std::optional<xcb_window_t> active = ActiveWindowProperty()) {
      if (*active == x11::kNoXWindow) return kNoWindow;
      if (IsAlive(*active)) return *active;
    }
  }
  const auto focus = Fetch<xcb_get_input_focus_reply>(link, xcb_get_input_focus(conn));
  if (!focus || focus->focus == x11::kNoXWindow || focus->focus == root) return kNoWindow;
  if (focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
    // Keys go to the window under the pointer.
    const std::optional<Point> at = Cursor();
    return at ? WindowAtPoint(*at) : kNoWindow;
  }
  const xcb_window_t top = TopAncestor(focus->focus);
  if (top == x11::kNoXWindow) return kNoWindow;
  return FindClients(std::span(&top, 1)).front().client;
}

bool X11Desktop::Impl::Activate(xcb_window_t window) {
  const auto attributes =
      Fetch<xcb_get_window_attributes_reply>(link, xcb_get_window_attributes(conn, window));
  if (!attributes) return false;

  if (WindowManagerPresent()) {
    // EWMH: ask the window manager; source indication 2 says the request
    // comes from a pager-like tool acting for the user, which window
    // managers honour without focus-stealing checks.
    const xcb_window_t current = ActiveWindowProperty().value_or(x11::kNoXWindow);
    xcb_ewmh_request_change_active_window(
        &ewmh, screenNumber, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME, current);
    // Once the manager has caught up, it has raised the window too; the
    // property follows when the focus has moved.
    WindowManagerRoundTrip();
    const auto deadline = std::chrono::steady_clock::now() + kActivationWait;
    while (!xcb_connection_has_error(conn) && !link.timedOut) {
      if (ActiveWindowProperty() == window) return true;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(kActivationPoll);
    }
    return false;
  }

  // No window manager: raise the window and give it the keyboard ourselves.
  if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
  const xcb_window_t top = TopAncestor(window);
  if (top == x11::kNoXWindow) return false;
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  const xcb_void_cookie_t raise =
      xcb_configure_window_checked(conn, top, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  const xcb_void_cookie_t focus =
      xcb_set_input_focus_checked(conn, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  const bool raised = x11::Succeeded(link, raise);
  const bool focused = x11::Succeeded(link, focus);
  return raised && focused && !xcb_connection_has_error(conn);
}

bool X11Desktop::Impl::WindowManagerRoundTrip() {
  if (roundTripManager != wmCheckWindow) {
    // EWMH: _NET_SUPPORTED lists what the window manager understands.
    const PropertyReply supported =
        FetchProperty(link, AskProperty(conn, root, ewmh._NET_SUPPORTED, XCB_ATOM_ATOM));
    roundTripSupported = HasAtom(supported, ewmh._NET_REQUEST_FRAME_EXTENTS);
    roundTripManager = wmCheckWindow;
  }
  if (!roundTripSupported) return false;
  if (roundTripWindow == x11::kNoXWindow) {
    const xcb_window_t w = xcb_generate_id(conn);
    if (!x11::Succeeded(link, xcb_create_window_checked(conn, 0, w, root, -1, -1, 1, 1, 0,
                                                        XCB_WINDOW_CLASS_INPUT_ONLY,
                                                        XCB_COPY_FROM_PARENT, 0, nullptr))) {
      return false;
    }
    roundTripWindow = w;
  }
  xcb_delete_property(conn, roundTripWindow, ewmh._NET_FRAME_EXTENTS);
  // EWMH: the manager answers _NET_REQUEST_FRAME_EXTENTS by setting the
  // property; it handles its messages in order, so the answer comes after
  // everything sent before.
  xcb_ewmh_request_frame_extents(&ewmh, screenNumber, roundTripWindow);
  xcb_flush(conn);
  const auto deadline = std::chrono::steady_clock::now() + kRoundTripWait;
  while (!xcb_connection_has_error(conn) && !link.timedOut) {
    const PropertyReply extents = FetchProperty(
        link, AskProperty(conn, roundTripWindow, ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 4));
    if (x11::PropertyPresent(extents)) return true;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kActivationPoll);
  }
  return false;
}

std::vector<WindowId> X11Desktop::Impl::OwnWindowList() {
  const std::vector<xcb_window_t> clients = ClientWindows();
  std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> asked;
  asked.reserve(clients.size());
  for (const xcb_window_t w : clients) {
    asked.emplace_back(AskProperty(conn, w, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 1),
                       AskProperty(conn, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING));
  }
  char host[kMaxHostName] = {};
  gethostname(host, sizeof host - 1);
  const auto self = static_cast<std::uint32_t>(getpid());
  std::vector<WindowId> own;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    const PropertyReply pid = FetchProperty(link, asked[i].first);
    const PropertyReply machine = FetchProperty(link, asked[i].second);
    const auto value = x11::PropertyLongs(pid);
    // EWMH: a process id means something only on the machine it names.
    const std::string machineName = TrimmedText(x11::PropertyBytes(machine));
    if (!value.empty() && value[0] == self && (machineName.empty() || machineName == host)) {
      own.push_back(clients[i]);
    }
  }
  return own;
}

}  // namespace kestrel
