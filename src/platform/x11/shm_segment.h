// A MIT-SHM segment shared with the X server, private to the X11 desktop.
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

#include "platform/x11/xcb_reply.h"

namespace kestrel::x11 {

// A System V shared memory segment (mode 0600) attached to this process and
// to the X server, reused from one capture to the next and replaced by a
// larger one when a capture needs more.
class ShmSegment {
 public:
  ShmSegment() = default;
  ~ShmSegment() { Release(); }
  ShmSegment(const ShmSegment&) = delete;
  ShmSegment& operator=(const ShmSegment&) = delete;

  // Makes the segment hold at least `bytes`. False when no segment could be
  // made or the server refused to attach it (e.g. a server on another host).
  bool Reserve(Link& link, std::size_t bytes);
  void Release();

  xcb_shm_seg_t Id() const { return id_; }
  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  xcb_connection_t* conn_ = nullptr;
  xcb_shm_seg_t id_ = 0;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace kestrel::x11
