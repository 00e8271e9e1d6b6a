#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kestrel {

inline constexpr int kTickerTimeoutMs = 15000;
inline constexpr qint64 kTickerMaxBytes = 64 * 1024;
inline constexpr int kTickerMaxRedirects = 5;

struct TickerDownloadOptions {
  // The whole download, from the request to the last byte, connecting included.
  int timeoutMs = kTickerTimeoutMs;
  qint64 maxBytes = kTickerMaxBytes;
  int maxRedirects = kTickerMaxRedirects;
  // For tests only: take plain http as well as https (for the address and for
  // redirects), and trust these certificates besides the system's.
  bool allowPlainHttp = false;
  QList<QSslCertificate> extraCaCertificates;
};

enum class DownloadError {
  kNone,
  kSchemeRefused,    // the address is not https (or not a usable address)
  kRedirectRefused,  // a redirect to anything but https, or too many of them
  kTimedOut,
  kTooLarge,
  kHttpStatus,  // the server answered, but not with success
  kNetwork,     // connection, TLS, and the like
};

struct DownloadResult {
  DownloadError error = DownloadError::kNone;
  QByteArray bytes;  // the file, when error is kNone
  QString detail;    // for people: what went wrong
};

// Fetches one small file into memory, bypassing every cache, over https only.
// Nothing is written to disk.
class TickerDownload : public QObject {
 public:
  explicit TickerDownload(TickerDownloadOptions options = {}, QObject* parent = nullptr);
  ~TickerDownload() override;

  // Starts fetching address; done is called exactly once, from the event loop
  // and never inside Start, with the file or the reason it could not be had.
  // A download destroyed first never calls done. Call once.
  void Start(const QUrl& address, std::function<void(DownloadResult)> done);

 private:
  bool SchemeAllowed(const QUrl& url) const;
  void OnReadyRead();
  void Get(const QUrl& url);
  void FollowRedirect();
  void OnFinished();
  void Finish(DownloadResult result);

  TickerDownloadOptions options;
  QNetworkAccessManager* network;
  QPointer<QNetworkReply> reply;
  QTimer deadline;
  QByteArray received;
  std::function<void(DownloadResult)> done;
  int redirects = 0;
  bool finished = false;
};

}  // namespace kestrel
