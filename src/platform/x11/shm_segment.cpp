#include "platform/x11/shm_segment.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/xcb_reply.h"

namespace kestrel::x11 {
namespace {

// Segments grow in whole steps, so a window a few pixels larger than the
// last one does not make a new segment.
constexpr std::size_t kSegmentStepBytes = 1u << 20;
constexpr int kOwnerOnly = 0600;

}  // namespace

bool ShmSegment::Reserve(Link& link, std::size_t bytes) {
  xcb_connection_t* c = link.c;
  if (data_ && conn_ == c && size_ >= bytes) return true;
  Release();
  const std::size_t size = (bytes + kSegmentStepBytes - 1) / kSegmentStepBytes * kSegmentStepBytes;
  const int shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | kOwnerOnly);
  if (shmid < 0) return false;
  void* data = shmat(shmid, nullptr, 0);
  if (data == reinterpret_cast<void*>(-1)) {
    shmctl(shmid, IPC_RMID, nullptr);
    return false;
  }
  const xcb_shm_seg_t id = xcb_generate_id(c);
  const bool attached =
      Succeeded(link, xcb_shm_attach_checked(c, id, static_cast<std::uint32_t>(shmid), 0));
  // Marked for removal now that both sides hold it: the kernel frees it when
  // the last of them detaches, even if this process dies.
  shmctl(shmid, IPC_RMID, nullptr);
  if (!attached || xcb_connection_has_error(c)) {
    shmdt(data);
    return false;
  }
  conn_ = c;
  id_ = id;
  data_ = static_cast<std::uint8_t*>(data);
  size_ = size;
  return true;
}

void ShmSegment::Release() {
  if (!data_) return;
  if (!xcb_connection_has_error(conn_)) {
    xcb_shm_detach(conn_, id_);
    xcb_flush(conn_);
  }
  shmdt(data_);
  conn_ = nullptr;
  id_ = 0;
  data_ = nullptr;
  size_ = 0;
}

}  // namespace kestrel::x11
