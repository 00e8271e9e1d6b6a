// What a window is: its title, class, state, type and outer rectangle, asked
// for many windows at once and read afterwards.
#include <xcb/xcb_icccm.h>

#include <unordered_set>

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

}  // namespace

std::string X11Desktop::Impl::TitleOf(const PropertyReply& netName,
                                      const PropertyReply& name) const {
  if (netName && netName->type == ewmh.UTF8_STRING) {
    std::string title = TrimmedText(x11::PropertyBytes(netName));
    if (!title.empty()) return title;
  }
  if (!name) return {};
  const std::string text = TrimmedText(x11::PropertyBytes(name));
  // STRING is Latin-1, and so is COMPOUND_TEXT until its first escape.
  return name->type == ewmh.UTF8_STRING ? text : x11::Latin1ToUtf8(text);
}

std::optional<WindowType> X11Desktop::Impl::DeclaredType(const PropertyReply& types) const {
  const std::pair<xcb_atom_t, WindowType> known[] = {
      {ewmh._NET_WM_WINDOW_TYPE_NORMAL, WindowType::kNormal},
      {ewmh._NET_WM_WINDOW_TYPE_DIALOG, WindowType::kDialog},
      {ewmh._NET_WM_WINDOW_TYPE_UTILITY, WindowType::kUtility},
      {ewmh._NET_WM_WINDOW_TYPE_DOCK, WindowType::kDock},
      {ewmh._NET_WM_WINDOW_TYPE_DESKTOP, WindowType::kDesktop},
      {ewmh._NET_WM_WINDOW_TYPE_TOOLBAR, WindowType::kToolbar},
      {ewmh._NET_WM_WINDOW_TYPE_MENU, WindowType::kMenu},
      {ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, WindowType::kMenu},
      {ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU, WindowType::kMenu},
      {ewmh._NET_WM_WINDOW_TYPE_COMBO, WindowType::kMenu},
      {ewmh._NET_WM_WINDOW_TYPE_SPLASH, WindowType::kSplash},
      {ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION, WindowType::kNotification},
      {ewmh._NET_WM_WINDOW_TYPE_TOOLTIP, WindowType::kTooltip},
      {ewmh._NET_WM_WINDOW_TYPE_DND, WindowType::kTooltip},
  };
  // EWMH: the list is in order of preference; the first known type wins.
  for (const std::uint32_t atom : x11::PropertyLongs(types)) {
    for (const auto& [a, type] : known) {
      if (atom == a) return type;
    }
  }
  return std::nullopt;
}

void X11Desktop::Impl::ForgetUnlisted(std::span<const xcb_window_t> listed) {
  const std::unordered_set<xcb_window_t> keep(listed.begin(), listed.end());
  std::erase_if(lasting, [&](const auto& entry) { return !keep.contains(entry.first); });
  cache.ForgetUnlisted(listed);
}

x11::FactsRequest X11Desktop::Impl::AskFacts(xcb_window_t w) {
  x11::FactsRequest r;
  r.window = w;
  // The root's own selection is wider and stays as it is.
  if (w != root && !cache.Watched(w)) {
    // Before the questions: a change after their answers is then an event.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, w, XCB_CW_EVENT_MASK, &events);
    r.watching = true;
  }
  r.attributes = xcb_get_window_attributes(conn, w);
  r.geometry = xcb_get_geometry(conn, w);
  r.origin = xcb_translate_coordinates(conn, w, root, 0, 0);
  r.tree = xcb_query_tree(conn, w);
  r.netName = AskProperty(conn, w, ewmh._NET_WM_NAME, ewmh.UTF8_STRING);
  r.name = AskProperty(conn, w, XCB_ATOM_WM_NAME);
  r.extents = AskProperty(conn, w, ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 4);
  r.netState = AskProperty(conn, w, ewmh._NET_WM_STATE, XCB_ATOM_ATOM);
  r.wmState = AskProperty(conn, w, wmStateAtom, wmStateAtom, 2);
  if (const auto known = lasting.find(w); known != lasting.end()) {
    r.lasting = &known->second;
  } else {
    r.wmClass = AskProperty(conn, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    r.type = AskProperty(conn, w, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM);
  }
  r.transientFor = AskProperty(conn, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
  return r;
}

std::optional<x11::FrameGeometry> X11Desktop::Impl::FrameHolding(xcb_window_t parent) {
  // A reparenting window manager that publishes no extents: the frame is
  // the root's child the client lies in.
  if (parent == root || parent == x11::kNoXWindow) return std::nullopt;
  const xcb_window_t top = TopAncestor(parent);
  if (top == x11::kNoXWindow) return std::nullopt;
  const auto g = Fetch<xcb_get_geometry_reply>(link, xcb_get_geometry(conn, top));
  if (!g) return std::nullopt;
  return x11::FrameGeometry{g->x, g->y, g->width, g->height, g->border_width};
}

std::optional<WindowInfo> X11Desktop::Impl::ReadFacts(const x11::FactsRequest& r) {
  // Every answer is read, so none is left queued when the window has gone.
  const auto attributes = Fetch<xcb_get_window_attributes_reply>(link, r.attributes);
  const auto geometry = Fetch<xcb_get_geometry_reply>(link, r.geometry);
  const auto origin = Fetch<xcb_translate_coordinates_reply>(link, r.origin);
  const auto tree = Fetch<xcb_query_tree_reply>(link, r.tree);
  const PropertyReply netName = FetchProperty(link, r.netName);
  const PropertyReply name = FetchProperty(link, r.name);
  const PropertyReply wmClass = r.lasting ? PropertyReply() : FetchProperty(link, r.wmClass);
  const PropertyReply extents = FetchProperty(link, r.extents);
  const PropertyReply netState = FetchProperty(link, r.netState);
  const PropertyReply wmState = FetchProperty(link, r.wmState);
  const PropertyReply type = r.lasting ? PropertyReply() : FetchProperty(link, r.type);
  const PropertyReply transientFor = FetchProperty(link, r.transientFor);
  if (!attributes || !geometry || !origin || !tree) return std::nullopt;

  x11::LastingFacts facts;
  if (r.lasting) {
    facts = *r.lasting;
  } else {
    facts = {x11::ClassPart(x11::PropertyBytes(wmClass)), DeclaredType(type)};
    // Kept once the class is there: a window without one may still be
    // being set up by its client.
    if (!facts.className.empty()) lasting.emplace(r.window, facts);
  }
  WindowInfo info;
  info.id = r.window;
  info.title = TitleOf(netName, name);
  info.className = facts.className;
  info.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  const auto state = x11::PropertyLongs(wmState);
  info.minimised = HasAtom(netState, ewmh._NET_WM_STATE_HIDDEN) ||
                   (!state.empty() && state[0] == XCB_ICCCM_WM_STATE_ICONIC);
  const auto owner = x11::PropertyLongs(transientFor);
  // EWMH: without a type, a transient window is a dialog.
  info.type =
      facts.declaredType.value_or(owner.empty() ? WindowType::kNormal : WindowType::kDialog);
  // EWMH: transient for None or the root is transient for the whole group,
  // named here by the root.
  if (!owner.empty()) info.transientFor = owner[0] != x11::kNoXWindow ? owner[0] : root;

  const x11::ClientBox client{origin->dst_x, origin->dst_y, geometry->width, geometry->height,
                              geometry->border_width};
  // EWMH: the extents are the window manager's word on the frame it put
  // around the window. A client right under the root has none, whatever a
  // window manager that has died left in the property.
  const bool framed = tree->parent != root;
  std::optional<x11::FrameExtents> frameExtents;
  if (const auto e = x11::PropertyLongs(extents); framed && e.size() >= 4) {
    frameExtents =
        x11::FrameExtents{static_cast<std::int32_t>(e[0]), static_cast<std::int32_t>(e[1]),
                          static_cast<std::int32_t>(e[2]), static_cast<std::int32_t>(e[3])};
  }
  // Without extents, the frame is the root's child the client lies in
  // (none for a client right under the root: no request then).
  const std::optional<x11::FrameGeometry> frame =
      frameExtents ? std::nullopt : FrameHolding(tree->parent);
  info.outer = x11::OuterRect(client, frameExtents, frame);
  return info;
}

std::vector<std::optional<WindowInfo>> X11Desktop::Impl::DescribeAll(
    std::span<const xcb_window_t> windows) {
  // What has not changed since it was read is not asked again.
  std::vector<std::optional<WindowInfo>> infos(windows.size());
  std::vector<std::pair<std::size_t, x11::FactsRequest>> asked;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (const WindowInfo* known = cache.Facts(windows[i])) {
      infos[i] = *known;
    } else {
      asked.emplace_back(i, AskFacts(windows[i]));
    }
  }
  for (const auto& [i, r] : asked) {
    infos[i] = ReadFacts(r);
    // Answers read after the server stopped answering in time may be
    // missing parts; a window that has gone keeps nothing.
    if (!infos[i] || link.timedOut) continue;
    if (r.watching) cache.MarkWatched(r.window);
    cache.KeepFacts(r.window, *infos[i]);
  }
  return infos;
}

}  // namespace kestrel
