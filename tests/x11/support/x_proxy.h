#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace kestrel::xtest {

// A go-between for one X connection, to catch a client in the middle of
// connecting: it listens on a TCP port of this machine (display
// "127.0.0.1:N"), passes every byte through to a real server's socket, and
// calls `afterSetup` once the server has answered the connection setup,
// before that answer reaches the client. A test freezes the server there:
// the client is let in, and then hears nothing more.
//
// A cut catches a client at any later moment of its conversation: once the
// client has sent more than `afterClientBytes` bytes in all, `cut` runs
// (once) before those bytes go on, and the proxy then passes on only what
// the server still answers. A test kills the server there.
class XProxy {
 public:
  struct Cut {
    std::size_t afterClientBytes;
    std::function<void()> cut;
  };
  XProxy(const std::string& serverDisplay, std::function<void()> afterSetup)
      : XProxy(serverDisplay, std::move(afterSetup), Cut{0, nullptr}) {}
  XProxy(const std::string& serverDisplay, std::function<void()> afterSetup, Cut cut);
  ~XProxy();
  XProxy(const XProxy&) = delete;
  XProxy& operator=(const XProxy&) = delete;

  bool Ok() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  // The display name a client connects to.
  const std::string& Display() const { return display_; }
  // Whether the server's setup answer has passed (and `afterSetup` ran).
  bool SetupPassed() const { return setupPassed_; }
  // Bytes the client has sent so far.
  std::size_t ClientBytes() const { return clientBytes_; }

 private:
  void Run();
  // Passes one connection through until either side closes it or the proxy stops.
  void Pass(int client, int server);

  std::string serverDisplay_;
  std::function<void()> afterSetup_;
  Cut cut_;
  std::string problem_;
  std::string display_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::atomic<bool> setupPassed_{false};
  std::atomic<std::size_t> clientBytes_{0};
  std::thread thread_;
};

}  // namespace kestrel::xtest
