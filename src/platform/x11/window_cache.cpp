/*
 * Turns X events into cache invalidation: Notice sorts an event and drops the client list, one
 * window's facts or everything, and listings refill the gaps through KeepClients and KeepFacts.
 * Until RootWatched is called nothing is stored or handed out, because changes would go unheard.
 * Facts are held only for windows in the watched set.
 */
#include "platform/x11/window_cache.h"

namespace kestrel::x11 {

void WindowCache::Notice(const xcb_generic_event_t& event) {
  // The top bit marks events another client sent with SendEvent; masking it off handles those like
  // the server's own.
  switch (event.response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (e.window == managerCheck_) {
        DropList();
      } else if (e.window != root_) {
        DropWindow(e.window);
      } else if (e.atom == atoms_.clientListStacking || e.atom == atoms_.clientList ||
                 e.atom == atoms_.supportingWmCheck) {
        DropList();
      }
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      return Structure(e.event, e.window, false);
    }
    case XCB_MAP_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
      return Structure(e.event, e.window, false);
    }
    case XCB_UNMAP_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
      return Structure(e.event, e.window, false);
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      return Structure(e.event, e.window, true);
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
      return Structure(e.event, e.window, false);
    }
    case XCB_GRAVITY_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_gravity_notify_event_t&>(event);
      return Structure(e.event, e.window, false);
    }
    case XCB_CIRCULATE_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_circulate_notify_event_t&>(event);
      return Structure(e.event, e.window, false);
    }
    case XCB_CREATE_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(event);
      // CreateNotify has no event field: it is reported to the parent, so the parent stands for
      // the window selected on.
      return Structure(e.parent, e.window, false);
    }
    default:
      // Errors of requests nobody waits for (a window that went before its
      // events could be selected) and events that say nothing of windows.
      return;
  }
}

void WindowCache::Structure(xcb_window_t on, xcb_window_t window, bool destroyed) {
  if (on == root_ || on == managerCheck_ || window == managerCheck_) {
    Clear();
  } else {
    DropWindow(window);
    // With events selected on the window itself both ids are equal and this second erase does
    // nothing; they differ when a parent reports a child.
    DropWindow(on);
  }
  // A destroyed window's selection goes with it, and its id may come back
  // for another window.
  if (destroyed) watched_.erase(window);
}

void WindowCache::Clear() {
  DropList();
  // The watched set stays, since dropping facts doesn't end the selections on the server;
  // KeepFacts can accept those windows again at once.
  facts_.clear();
}

void WindowCache::DropList() {
  clients_.reset();
  // The check window belongs to the list it was stored with, so both go together; KeepClients sets
  // them again.
  managerCheck_ = XCB_WINDOW_NONE;
}

void WindowCache::DropWindow(xcb_window_t window) {
  facts_.erase(window);
}

const std::vector<xcb_window_t>* WindowCache::Clients() const {
  // A known but empty list gives a non-null pointer to an empty vector. The pointer is good only
  // until the list is dropped or replaced.
  return rootWatched_ && clients_ ? &*clients_ : nullptr;
}

void WindowCache::KeepClients(std::vector<xcb_window_t> clients, xcb_window_t managerCheck) {
  if (!rootWatched_) return;
  clients_ = std::move(clients);
  managerCheck_ = managerCheck;
}

const WindowInfo* WindowCache::Facts(xcb_window_t window) const {
  if (!rootWatched_) return nullptr;
  const auto known = facts_.find(window);
  return known == facts_.end() ? nullptr : &known->second;
}

void WindowCache::KeepFacts(xcb_window_t window, const WindowInfo& info) {
  if (rootWatched_ && watched_.contains(window)) facts_.insert_or_assign(window, info);
}

void WindowCache::ForgetUnlisted(std::span<const xcb_window_t> listed) {
  const std::unordered_set<xcb_window_t> keep(listed.begin(), listed.end());
  std::erase_if(facts_, [&](const auto& entry) { return !keep.contains(entry.first); });
  // Cut down by the same set as the facts, so no facts outlive their watched mark. An empty
  // listing empties both.
  std::erase_if(watched_, [&](xcb_window_t w) { return !keep.contains(w); });
}

}  // namespace kestrel::x11
