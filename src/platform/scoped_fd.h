#pragma once

#include <unistd.h>

namespace kestrel {

// Owns a file descriptor and closes it when it goes out of scope; -1 owns
// nothing (a failed open can be handed over as it is).
class ScopedFd {
 public:
  explicit ScopedFd(int descriptor) : fd(descriptor) {}
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ~ScopedFd() {
    if (fd >= 0) close(fd);
  }

  int Get() const { return fd; }
  // Closes now and reports whether the close succeeded (it may report a
  // delayed write error).
  bool Close() {
    const int descriptor = fd;
    fd = -1;
    return descriptor >= 0 && close(descriptor) == 0;
  }

 private:
  int fd;
};

}  // namespace kestrel
