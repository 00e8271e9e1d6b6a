// The bug report window on a real X server, seen through Kestrel's own X11
// desktop the way the play controller looks for it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "app/bug_report_dlg.h"
#include "app/help_services.h"
#include "platform/x11/x11_desktop.h"
#include "tests/support/qt_widgets.h"
#include "tests/x11/support/x_server.h"

namespace kestrel {
namespace {

// Xvfb with openbox, and the program's QApplication on it through xcb.
class X11QtEnvironment : public ::testing::Environment {
 public:
  static xtest::XServer& Server() { return *server_; }

  void SetUp() override {
    server_ = std::make_unique<xtest::XServer>(xtest::XServer::Options{.windowManager = true});
    ASSERT_TRUE(server_->Ok()) << server_->Problem();
    setenv("DISPLAY", server_->Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override {
    app_.reset();
    server_.reset();
  }

 private:
  static inline std::unique_ptr<xtest::XServer> server_;
  int argc_ = 1;
  char name_[16] = "kestrel-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new X11QtEnvironment);

class BugReportWindowX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    desktop = X11Desktop::Connect({.display = X11QtEnvironment::Server().Display()}, &error);
    ASSERT_TRUE(desktop) << error;
    ASSERT_TRUE(desktop->HasWindowManager());
  }

  std::optional<WindowInfo> Listed(WindowId id) {
    for (const WindowInfo& window : desktop->TopLevelWindows()) {
      if (window.id == id) return window;
    }
    return std::nullopt;
  }
  // What the play controller asks before it looks at the game.
  bool BugReportOpen() {
    const std::vector<WindowInfo> windows = desktop->TopLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const WindowInfo& w) {
      return w.className == kBugReportWindowClass && w.title == kBugReportWindowTitle;
    });
  }

  std::unique_ptr<X11Desktop> desktop;
};

TEST_F(BugReportWindowX11Test, DesktopSeesItByTitleAndClass) {
  EXPECT_FALSE(BugReportOpen());
  QPointer<CBugReportDlg> window = BugReport(kBugReportFromHelpMenu, kNoWindow, {});
  ASSERT_TRUE(window);
  const auto id = static_cast<WindowId>(window->winId());
  // Managed first, then mapped.
  ASSERT_TRUE(test::WaitUntil([&] {
    const std::optional<WindowInfo> info = Listed(id);
    return info && info->visible;
  }));
  const WindowInfo info = *Listed(id);
  EXPECT_EQ(info.title, "Send Bug Report");
  EXPECT_EQ(info.className, "libBRDlg");
  EXPECT_TRUE(BugReportOpen());

  window->close();
  test::RunDeferredDeletes();
  EXPECT_TRUE(test::WaitUntil([&] { return !BugReportOpen(); }));
}

// Only the bug report window carries that class: the program's others keep
// the program's own.
TEST_F(BugReportWindowX11Test, OtherWindowsKeepTheProgramsClass) {
  CAboutDlg about;
  about.show();
  const auto id = static_cast<WindowId>(about.winId());
  ASSERT_TRUE(test::WaitUntil([&] { return Listed(id).has_value(); }));
  EXPECT_EQ(Listed(id)->title, "About Plumkin Slots Kestrel");
  EXPECT_NE(Listed(id)->className, "libBRDlg");
  EXPECT_FALSE(BugReportOpen());
}

}  // namespace
}  // namespace kestrel
