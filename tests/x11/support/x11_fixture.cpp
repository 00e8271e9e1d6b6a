/*
 * Gives each parameterised test a desktop connection and a separate X client on a server that
 * outlives the test. SetUp picks the server by the parameter and connects both; Make records the
 * top-level windows it creates, and OwnOrder filters the desktop's list by that record. Because
 * the server is shared, TearDown undoes input state that would leak into the next test.
 */
#include "tests/x11/support/x11_fixture.h"

#include <algorithm>

namespace kestrel::xtest {

XServer& SharedServer(bool windowManager) {
  static std::unique_ptr<XServer> servers[2];
  std::unique_ptr<XServer>& server = servers[windowManager ? 1 : 0];
  // Only the pointer is tested, so a server that failed to start is kept and not started again.
  if (!server) {
    XServer::Options options;
    options.windowManager = windowManager;
    server = std::make_unique<XServer>(options);
  }
  return *server;
}

std::string ServerKind(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Openbox" : "NoWindowManager";
}

void DesktopTest::SetUp() {
  server_ = &SharedServer(GetParam());
  ASSERT_TRUE(server_->Ok()) << server_->Problem();
  client_ = std::make_unique<TestClient>(server_->Display());
  ASSERT_TRUE(client_->Ok()) << "cannot connect to " << server_->Display();
  // Read before the test body can remap buttons, so that TearDown can put it back.
  mapping_ = client_->PointerMapping();
  X11Options options;
  options.display = server_->Display();
  std::string error;
  desktop_ = X11Desktop::Connect(options, &error);
  ASSERT_TRUE(desktop_) << error;
  ASSERT_EQ(desktop_->HasWindowManager(), Managed());
}

void DesktopTest::TearDown() {
  desktop_.reset();
  if (client_ && client_->Ok()) {
    // A button still held here would stay down for the next test.
    for (const std::uint8_t b : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}})
      client_->FakeButton(b, false);
    if (!mapping_.empty()) client_->SetPointerMapping(mapping_);
  }
  client_.reset();
}

xcb_window_t DesktopTest::Make(const WindowPlan& plan) {
  const xcb_window_t w = client_->Create(plan);
  EXPECT_NE(w, 0u) << "window \"" << plan.title << "\" did not come up";
  // Children are left out, as OwnOrder looks only among top-level windows.
  if (w != 0 && !plan.parent) made_.push_back(w);
  return w;
}

std::vector<WindowId> DesktopTest::OwnOrder() {
  std::vector<WindowId> order;
  for (const WindowInfo& info : desktop_->TopLevelWindows()) {
    if (std::find(made_.begin(), made_.end(), info.id) != made_.end()) order.push_back(info.id);
  }
  return order;
}

std::unique_ptr<X11Desktop> DesktopTest::ConnectPlain() {
  X11Options options;
  options.display = server_->Display();
  options.useSharedMemory = false;
  return X11Desktop::Connect(options, nullptr);
}

}  // namespace kestrel::xtest
