#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <vector>

namespace kestrel::test {

// Takes the place of the browser for https pages while it lives: every page
// that would open is recorded instead.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  UrlRecorder(const UrlRecorder&) = delete;
  UrlRecorder& operator=(const UrlRecorder&) = delete;

  const std::vector<QUrl>& Opened() const { return opened_; }
  void Clear() { opened_.clear(); }

 public slots:
  void Open(const QUrl& url) { opened_.push_back(url); }

 private:
  std::vector<QUrl> opened_;
};

}  // namespace kestrel::test
