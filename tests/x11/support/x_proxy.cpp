/*
 * Relays one X connection between a loopback TCP port and the server's local socket, with hooks at
 * two moments. The constructor binds a port and starts a thread; there Run waits for one client,
 * connects to the real server and hands both sockets to Pass, which forwards bytes until a side
 * closes. The callbacks run on that same thread, so nothing is forwarded while one is running. The
 * destructor writes to a pipe that both polls also watch, and joins the thread before closing the
 * descriptors it uses.
 */
#include "tests/x11/support/x_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace kestrel::xtest {
namespace {

// X servers listen on TCP port 6000 + display number; these numbers are
// tried for a free port, well away from the displays Xvfb picks.
constexpr int kFirstTcpDisplay = 150;
constexpr int kLastTcpDisplay = 400;
constexpr int kX11TcpBasePort = 6000;
// The fixed part of the server's setup answer: its length in 4-byte units
// follows at bytes 6 and 7.
constexpr std::size_t kSetupHeaderBytes = 8;
constexpr std::size_t kBufferBytes = 1 << 16;

// A connection to the server of display ":N" through its local socket.
int ConnectLocal(const std::string& display) {
  // For ":5.0" the number is "5.0" and the path ends in X5, since the screen suffix is not part of
  // the socket's name.
  const std::string number = display.substr(display.find(':') + 1);
  const std::string path = "/tmp/.X11-unix/X" + number.substr(0, number.find('.'));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the field holds; the zeroed struct supplies the terminator.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
    // makes a closed peer an error return instead of a SIGPIPE that would end the test program.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

XProxy::XProxy(const std::string& serverDisplay, std::function<void()> afterSetup, Cut cut)
    : serverDisplay_(serverDisplay), afterSetup_(std::move(afterSetup)), cut_(std::move(cut)) {
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    problem_ = "pipe failed";
    return;
  }
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A non-empty display_ both ends the search and marks success. Display 150 means port 6150.
  for (int n = kFirstTcpDisplay; listener_ >= 0 && n <= kLastTcpDisplay && display_.empty(); ++n) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(kX11TcpBasePort + n));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener_, 1) == 0) {
      display_ = "127.0.0.1:" + std::to_string(n);
    }
  }
  if (display_.empty()) {
    problem_ = "no free TCP port for a display between " + std::to_string(kFirstTcpDisplay) +
               " and " + std::to_string(kLastTcpDisplay);
    return;
  }
  // Started last, because Run uses the listener and the stop pipe at once.
  thread_ = std::thread([this] { Run(); });
}

XProxy::~XProxy() {
  if (stopPipe_[1] >= 0) {
    const char stop = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopPipe_[1], &stop, 1);
  }
  if (thread_.joinable()) thread_.join();
  for (const int fd : {listener_, stopPipe_[0], stopPipe_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

void XProxy::Run() {
  pollfd waiting[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
  // Waits with no time limit. A stop request wins even if a client is waiting too.
  if (::poll(waiting, 2, -1) <= 0 || (waiting[1].revents & POLLIN) ||
      !(waiting[0].revents & POLLIN))
    return;
  const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  const int server = ConnectLocal(serverDisplay_);
  if (server >= 0) {
    Pass(client, server);
    ::close(server);
  }
  ::close(client);
}

void XProxy::Pass(int client, int server) {
  std::vector<char> buffer(kBufferBytes);
  bool bigEndian = false;  // the byte order the client asked for
  std::string setup;       // the server's answer, until it is whole
  std::size_t fromClient = 0;
  for (;;) {
    pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 3, -1) <= 0 || fds[2].revents) return;
    if (fds[0].revents) {
      const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
      if (n <= 0) return;
      // The first byte a client sends is 'B' for big-endian, and the server's answer uses the same
      // order.
      if (fromClient == 0) bigEndian = buffer[0] == 'B';
      fromClient += static_cast<std::size_t>(n);
      clientBytes_ = fromClient;
      // With a limit of 100 and reads of 60 and 50 bytes, cut runs on the second read, at 110,
      // before any of those 50 bytes go on.
      if (cut_.cut && fromClient > cut_.afterClientBytes) {
        cut_.cut();
        cut_.cut = nullptr;
      }
      if (!SendAll(server, buffer.data(), static_cast<std::size_t>(n))) return;
    }
    if (fds[1].revents) {
      const ssize_t n = ::recv(server, buffer.data(), buffer.size(), 0);
      if (n <= 0) return;
      const char* data = buffer.data();
      std::size_t size = static_cast<std::size_t>(n);
      if (!setupPassed_) {
        setup.append(data, size);
        // The answer can arrive in pieces; they are held back here until it is whole.
        if (setup.size() < kSetupHeaderBytes) continue;
        const auto byte = [&](std::size_t i) {
          return static_cast<std::size_t>(static_cast<unsigned char>(setup[i]));
        };
        // Little-endian bytes 0x10 and 0x02 give 0x0210, or 528 units, so the whole answer is 8 +
        // 2112 = 2120 bytes.
        const std::size_t units = bigEndian ? byte(6) << 8 | byte(7) : byte(7) << 8 | byte(6);
        if (setup.size() < kSetupHeaderBytes + 4 * units) continue;
        // The whole answer is in: the moment between being let in and the
        // first request.
        afterSetup_();
        // Set after the callback, so whoever sees true knows that afterSetup has returned.
        setupPassed_ = true;
        data = setup.data();
        size = setup.size();
      }
      if (!SendAll(client, data, size)) return;
    }
  }
}

}  // namespace kestrel::xtest
