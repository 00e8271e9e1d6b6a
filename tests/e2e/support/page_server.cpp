/*
 * Serves a folder over HTTP on the loopback address by running Python's http.server as a child
 * process. StartPageServer asks the kernel for an unused port, passes it on the command line, then
 * tries to connect until something answers, so that a caller can use Url at once. Callers have to
 * check the problem string, since the port may be set even after a failure.
 */
#include "tests/e2e/support/page_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace kestrel::e2e {
namespace {

// A port on 127.0.0.1 that nothing listens on now; 0 when none was found.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose at bind; getsockname then reads the choice back.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    // The port comes in network byte order: 8080 is stored as the bytes 1F 90, which a
    // little-endian machine would read as 36895 without ntohs.
    port = ntohs(address.sin_port);
  }
  ::close(s);
  return port;
}

// Whether something accepts connections on 127.0.0.1:port.
bool Listening(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

}  // namespace

PageServer StartPageServer(const std::string& folder, const std::string& logFile,
                           std::string* problem) {
  PageServer server;
  const std::string python = xtest::FindProgram("python3");
  if (python.empty()) {
    *problem = "python3 is not installed (scripts/install-deps installs it)";
    return server;
  }
  server.port = FreePort();
  if (server.port == 0) {
    *problem = "no free port on 127.0.0.1";
    return server;
  }
  server.process = xtest::Process({python, "-m", "http.server", "--bind", "127.0.0.1",
                                   "--directory", folder, std::to_string(server.port)},
                                  {}, logFile);
  constexpr auto kStartBound = std::chrono::seconds(10);
  const auto deadline = std::chrono::steady_clock::now() + kStartBound;
  while (!Listening(server.port)) {
    // Checking the process too ends the wait as soon as Python exits, instead of using up the full
    // 10 seconds.
    if (!server.process.Running() || std::chrono::steady_clock::now() >= deadline) {
      *problem = "the page server did not start (see " + logFile + ")";
      return server;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return server;
}

}  // namespace kestrel::e2e
