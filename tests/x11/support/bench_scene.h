#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/desktop.h"

namespace kestrel::xtest {

class TestClient;

// Windows on an X display for the benchmarks, made by a client of its own,
// with no XCB type in sight.
class BenchScene {
 public:
  explicit BenchScene(const std::string& display);
  ~BenchScene();
  BenchScene(const BenchScene&) = delete;
  BenchScene& operator=(const BenchScene&) = delete;

  bool Ok() const;
  // A mapped (and, under a window manager, managed) window showing `picture`
  // from its top-left, or grey; its id, kNoWindow on failure.
  WindowId Show(const std::string& title, const std::string& className, const WindowRect& rect,
                const Bitmap* picture = nullptr);
  // Changes a window's title, and waits until the server has done so.
  void Retitle(WindowId window, const std::string& title);
  // Raises a window and waits until it is on top; false when it did not get there.
  bool Raise(WindowId window);

 private:
  std::unique_ptr<TestClient> client_;
};

// The X server's side of a MIT-SHM capture alone: the root's pixels copied
// into a shared segment, nothing converted.
class RawSharedCapture {
 public:
  // Null when the display cannot be opened or shares no memory.
  static std::unique_ptr<RawSharedCapture> Open(const std::string& display, std::size_t bytes);
  ~RawSharedCapture();
  RawSharedCapture(const RawSharedCapture&) = delete;
  RawSharedCapture& operator=(const RawSharedCapture&) = delete;

  // Fills the segment with `area` of the root; false on failure.
  bool Grab(const WindowRect& area);
  // First byte of the segment, so the copy cannot be optimised away.
  unsigned char FirstByte() const;

 private:
  struct Impl;
  explicit RawSharedCapture(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel::xtest
