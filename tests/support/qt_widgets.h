#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace kestrel::test {

// The QApplication of a test program, on the given Qt platform (offscreen
// unless told). File dialogs are Qt's own, so that a test can drive them.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  explicit QtApplicationEnvironment(std::string platform = "offscreen")
      : platform_(std::move(platform)) {}

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", platform_.c_str(), 1);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::string platform_;
  int argc_ = 1;
  char name_[16] = "kestrel-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// Runs the event loop until done() holds; false when it did not within the
// bound, which only guards against a hang.
inline bool WaitUntil(const std::function<bool()>& done) {
  constexpr int kHangGuardMs = 60000;
  return QTest::qWaitFor(done, kHangGuardMs);
}

// Deletes the objects whose deleteLater has been called.
inline void RunDeferredDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Hands the next modal window that opens over `under` to a handler, from
// inside the event loop that runs that window (a message box or file dialog
// the code under test opens and waits for). The handler must close it.
class NextModal {
 public:
  NextModal(QWidget* under, std::function<void(QWidget*)> handle)
      : under_(under), handle_(std::move(handle)) {
    constexpr int kPollMs = 5;
    timer_.setInterval(kPollMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal == under_ || !modal->isVisible()) return;
      timer_.stop();
      seen_ = true;
      handle_(modal);
    });
    timer_.start();
  }

  bool Seen() const { return seen_; }

 private:
  QPointer<QWidget> under_;
  std::function<void(QWidget*)> handle_;
  QTimer timer_;
  bool seen_ = false;
};

// Sends a mouse move (no button held) or a left click to `widget` at a
// point of its own.
void MoveMouse(QWidget& widget, QPoint at);
void ClickMouse(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);

}  // namespace kestrel::test
