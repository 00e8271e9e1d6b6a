#pragma once

#include <string>

#include "tests/x11/support/x_server.h"

namespace kestrel::e2e {

// A static web server on 127.0.0.1 over one folder (Python's http.server),
// on a port the system picked free. Not running when Python is missing
// (`problem` says so).
struct PageServer {
  xtest::Process process;
  int port = 0;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + "/" + path;
  }
};
PageServer StartPageServer(const std::string& folder, const std::string& logFile,
                           std::string* problem);

}  // namespace kestrel::e2e
