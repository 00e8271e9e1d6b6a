#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/x11/x11_desktop.h"
#include "tests/x11/support/test_client.h"
#include "tests/x11/support/x_server.h"

namespace kestrel::xtest {

// The X server shared by the tests of one kind (with openbox or with no
// window manager), started on first use and stopped when the program ends.
XServer& SharedServer(bool windowManager);

// A desktop under test and a client of its own on a shared server; the
// parameter says whether openbox runs there.
class DesktopTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool Managed() const { return GetParam(); }
  // A window the test client makes; fails the test when it cannot.
  xcb_window_t Make(const WindowPlan& plan);
  // The desktop's top-level windows, only those this test made, topmost first.
  std::vector<WindowId> OwnOrder();
  // What `read` answers once it answers `expected`, or what it answers when
  // the event bound has passed: a window manager restacks, minimises and
  // moves the focus a moment after it is asked to.
  template <typename Read, typename Value>
  auto Settled(Read read, const Value& expected) {
    const auto deadline = std::chrono::steady_clock::now() + kEventBound;
    auto value = read();
    while (!(value == expected) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      value = read();
    }
    return value;
  }
  std::vector<WindowId> SettledOrder(const std::vector<WindowId>& expected) {
    return Settled([this] { return OwnOrder(); }, expected);
  }
  // A second desktop on the same server, capturing without shared memory.
  std::unique_ptr<X11Desktop> ConnectPlain();

  XServer* server_ = nullptr;
  std::unique_ptr<TestClient> client_;
  std::unique_ptr<X11Desktop> desktop_;
  std::vector<xcb_window_t> made_;
  std::vector<std::uint8_t> mapping_;
};

std::string ServerKind(const ::testing::TestParamInfo<bool>& info);

}  // namespace kestrel::xtest
