// What the last listing learnt about the desktop, kept until the X server
// says it changed.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/desktop.h"

namespace kestrel::x11 {

// Kestrel selects property and structure events on the root and on every
// window it describes, before it asks about the window: any change made
// after an answer was read then arrives as an event, and the event drops
// what it made stale. A listing that follows a round trip and reads every
// event that came before the round trip's answer is as fresh as one that
// asked everything again.
//
// What the root's events mean here: a change of the client list or of the
// window manager's check property drops the list; any change among the
// root's children (a frame moved, raised, mapped, a window manager gone)
// drops everything, for the frames are what put clients where they are.
class WindowCache {
 public:
  struct RootAtoms {
    xcb_atom_t clientListStacking = XCB_ATOM_NONE;
    xcb_atom_t clientList = XCB_ATOM_NONE;
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
  };
  WindowCache() = default;
  WindowCache(xcb_window_t root, RootAtoms atoms) : root_(root), atoms_(atoms) {}

  // The root's events (property change, substructure) are selected.
  void RootWatched() { rootWatched_ = true; }

  // Reads one event from the server; drops what it makes stale.
  void Notice(const xcb_generic_event_t& event);
  // Forgets everything, e.g. when the server could not be heard.
  void Clear();

  // The clients of top-level windows, topmost first; null when not known.
  const std::vector<xcb_window_t>* Clients() const;
  // `managerCheck`: the window manager's check window the list was made
  // under (its events selected), or none.
  void KeepClients(std::vector<xcb_window_t> clients, xcb_window_t managerCheck);

  // The facts of a window described since its last change; null when not known.
  const WindowInfo* Facts(xcb_window_t window) const;
  // Kept only for a window whose events were selected before it was asked
  // about (Watched).
  void KeepFacts(xcb_window_t window, const WindowInfo& info);
  // Whether the window's events are known to be selected: its description
  // read after the selection succeeded.
  bool Watched(xcb_window_t window) const { return watched_.contains(window); }
  void MarkWatched(xcb_window_t window) { watched_.insert(window); }

  // Forgets the windows not in `listed`; a window listed again is selected
  // and asked about afresh.
  void ForgetUnlisted(std::span<const xcb_window_t> listed);

 private:
  void DropList();
  void DropWindow(xcb_window_t window);
  // A structure event selected on `on` (the root: about one of its children)
  // about `window`.
  void Structure(xcb_window_t on, xcb_window_t window, bool destroyed);

  xcb_window_t root_ = XCB_WINDOW_NONE;
  RootAtoms atoms_{};
  bool rootWatched_ = false;
  std::optional<std::vector<xcb_window_t>> clients_;
  xcb_window_t managerCheck_ = XCB_WINDOW_NONE;
  std::unordered_map<xcb_window_t, WindowInfo> facts_;
  std::unordered_set<xcb_window_t> watched_;
};

}  // namespace kestrel::x11
