/*
 * Puts windows on an X display through a TestClient, and separately has the server copy root
 * pixels into shared memory. BenchScene converts between WindowId and XCB ids and passes each call
 * on, so its waits and failures are those of TestClient. RawSharedCapture has a connection of its
 * own: Open sets up one segment mapped by both this process and the server, each Grab overwrites
 * it from offset 0, and FirstByte reads it.
 */
#include "tests/x11/support/bench_scene.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include "tests/x11/support/test_client.h"

namespace kestrel::xtest {

BenchScene::BenchScene(const std::string& display)
    : client_(std::make_unique<TestClient>(display)) {}
BenchScene::~BenchScene() = default;

bool BenchScene::Ok() const {
  return client_->Ok();
}

WindowId BenchScene::Show(const std::string& title, const std::string& className,
                          const WindowRect& rect, const Bitmap* picture) {
  WindowPlan plan;
  plan.title = title;
  plan.className = className;
  plan.rect = rect;
  plan.picture = picture;
  return client_->Create(plan);
}

void BenchScene::Retitle(WindowId window, const std::string& title) {
  client_->SetTitle(static_cast<xcb_window_t>(window), title);
}

bool BenchScene::Raise(WindowId window) {
  return client_->Raise(static_cast<xcb_window_t>(window));
}

// Open can give up with some members still unset, so the destructor undoes just the steps that
// were reached.
struct RawSharedCapture::Impl {
  xcb_connection_t* conn = nullptr;
  xcb_window_t root = XCB_WINDOW_NONE;
  xcb_shm_seg_t segment = 0;
  int shmid = -1;
  unsigned char* data = nullptr;
  ~Impl() {
    if (data) shmdt(data);
    if (conn) xcb_disconnect(conn);
  }
};

RawSharedCapture::RawSharedCapture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RawSharedCapture::~RawSharedCapture() = default;

std::unique_ptr<RawSharedCapture> RawSharedCapture::Open(const std::string& display,
                                                         std::size_t bytes) {
  auto impl = std::make_unique<Impl>();
  impl->conn = xcb_connect(display.c_str(), nullptr);
  // xcb_connect returns an object even when it fails, so the error is asked for here and ~Impl
  // still disconnects.
  if (xcb_connection_has_error(impl->conn)) return nullptr;
  impl->root = xcb_setup_roots_iterator(xcb_get_setup(impl->conn)).data->root;
  impl->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (impl->shmid < 0) return nullptr;
  void* data = shmat(impl->shmid, nullptr, 0);
  if (data == reinterpret_cast<void*>(-1)) {
    shmctl(impl->shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  impl->data = static_cast<unsigned char*>(data);
  impl->segment = xcb_generate_id(impl->conn);
  xcb_generic_error_t* error = xcb_request_check(
      impl->conn, xcb_shm_attach_checked(impl->conn, impl->segment,
                                         static_cast<std::uint32_t>(impl->shmid), 0));
  // Removal takes effect at the last detach, so nothing is left behind if the process dies. It
  // must follow the checked attach, which waits until the server has the segment.
  shmctl(impl->shmid, IPC_RMID, nullptr);
  if (error) {
    std::free(error);
    return nullptr;
  }
  return std::unique_ptr<RawSharedCapture>(new RawSharedCapture(std::move(impl)));
}

// The reply comes after the server has written the pixels, so returning means the copy is done.
// The area must fit the bytes given to Open: 1920 x 1080 at 4 bytes a pixel needs 8294400.
bool RawSharedCapture::Grab(const WindowRect& area) {
  xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
      impl_->conn,
      xcb_shm_get_image(impl_->conn, impl_->root, static_cast<std::int16_t>(area.left),
                        static_cast<std::int16_t>(area.top),
                        static_cast<std::uint16_t>(area.Width()),
                        static_cast<std::uint16_t>(area.Height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                        impl_->segment, 0),
      nullptr);
  const bool ok = reply != nullptr;
  std::free(reply);
  return ok;
}

unsigned char RawSharedCapture::FirstByte() const {
  return impl_->data[0];
}

}  // namespace kestrel::xtest
