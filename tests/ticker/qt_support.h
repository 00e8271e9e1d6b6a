#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace kestrel::test {

// The Qt application of a test program, on the offscreen platform.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app.reset(); }

 private:
  int argc = 1;
  char name[16] = "ticker_qt_test";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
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

inline QString TestData(const char* name) {
  return QStringLiteral(KESTREL_TICKER_TEST_DATA "/") + QString::fromLatin1(name);
}

inline QSslCertificate LocalCertificate() {
  QFile file(TestData("local_server.crt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QSslCertificate(&file, QSsl::Pem);
}

inline QSslKey LocalKey() {
  QFile file(TestData("local_server.key"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QSslKey(&file, QSsl::Rsa, QSsl::Pem);
}

// Keeps a picture for people to look at when KESTREL_TICKER_FRAMES names a
// folder; otherwise does nothing.
inline void KeepPicture(const QImage& image, const QString& name) {
  const char* folder = getenv("KESTREL_TICKER_FRAMES");
  if (folder == nullptr || *folder == '\0') return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  image.save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// The working folder of the process, moved to a fresh empty folder for one
// scope; afterwards the folder is removed.
class ScopedWorkingFolder {
 public:
  ScopedWorkingFolder() : previous(QDir::currentPath()) {
    folder = QDir::tempPath() + "/kestrel-ticker-cwd-" +
             QString::number(QCoreApplication::applicationPid()) + "-" + QString::number(++counter);
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
  }
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;
  ~ScopedWorkingFolder() {
    QDir::setCurrent(previous);
    QDir(folder).removeRecursively();
  }
  // Names of everything in the folder, hidden entries included.
  QStringList Entries() const {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
  }

 private:
  inline static int counter = 0;
  QString previous;
  QString folder;
};

// Counts the pixels of image for which test holds.
inline int CountPixels(const QImage& image, const std::function<bool(QColor)>& test) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (test(image.pixelColor(x, y))) ++count;
    }
  }
  return count;
}

// Columns that hold text ink: any pixel not of the background colour.
struct InkColumns {
  int first = -1;
  int last = -1;
};
inline InkColumns InkOf(const QImage& image, QColor background) {
  InkColumns ink;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixelColor(x, y) != background) {
        if (ink.first < 0) ink.first = x;
        ink.last = x;
        break;
      }
    }
  }
  return ink;
}

}  // namespace kestrel::test
