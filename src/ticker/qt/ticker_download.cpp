/*
 * Fetches one small file over the network into memory and reports a single outcome. Start checks
 * the address and arms one deadline, Get sends a request, and the reply's signals collect bytes or
 * lead through FollowRedirect back to Get. Every reported outcome, good or bad, passes through
 * Finish, which lets only the first one count. The deadline, the redirect count and the finished
 * flag are shared by all requests of a chain.
 */
#include "ticker/qt/ticker_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QVariant>
#include <utility>

namespace kestrel {
namespace {

bool IsSuccess(int status) {
  return status >= 200 && status <= 299;
}
bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

TickerDownload::TickerDownload(TickerDownloadOptions downloadOptions, QObject* parent)
    : QObject(parent),
      options(std::move(downloadOptions)),
      network(new QNetworkAccessManager(this)) {
  // No disk cache is ever set on this manager; requests also refuse any
  // cached copy and ask proxies for a fresh one.
  network->setCache(nullptr);
  network->setCookieJar(nullptr);
  // Redirects are followed here, one by one, so that each target is checked.
  network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  // Started once in Start and not in Get, so redirects do not extend the time allowed.
  deadline.setSingleShot(true);
  connect(&deadline, &QTimer::timeout, this, [this] {
    Finish({DownloadError::kTimedOut,
            {},
            QStringLiteral("no complete answer within %1 ms").arg(options.timeoutMs)});
  });
}

TickerDownload::~TickerDownload() {
  finished = true;  // no call of done from the abort below
  if (reply) reply->abort();
}

bool TickerDownload::SchemeAllowed(const QUrl& url) const {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("https") ||
         (options.allowPlainHttp && scheme == QLatin1String("http"));
}

void TickerDownload::Start(const QUrl& address, std::function<void(DownloadResult)> onDone) {
  done = std::move(onDone);
  if (!SchemeAllowed(address)) {
    const DownloadResult refused{
        DownloadError::kSchemeRefused,
        {},
        QStringLiteral("not an https address: %1").arg(address.toString(QUrl::RemoveUserInfo))};
    // Reported from the event loop, as every other outcome.
    QTimer::singleShot(0, this, [this, refused] { Finish(refused); });
    return;
  }
  deadline.start(options.timeoutMs);
  Get(address);
}

void TickerDownload::Get(const QUrl& url) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setRawHeader("Cache-Control", "no-cache");
  request.setRawHeader("Pragma", "no-cache");
  if (!options.extraCaCertificates.isEmpty()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(options.extraCaCertificates);
    request.setSslConfiguration(tls);
  }
  // A redirect's body must not end up in front of the file.
  received.clear();
  reply = network->get(request);
  connect(reply, &QNetworkReply::readyRead, this, &TickerDownload::OnReadyRead);
  connect(reply, &QNetworkReply::finished, this, &TickerDownload::OnFinished);
  connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
    // An announced length allows refusal before the body arrives; it may be absent, so the bytes
    // received are counted as well.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > options.maxBytes) {
      Finish({DownloadError::kTooLarge,
              {},
              QStringLiteral("announced %1 bytes, more than %2")
                  .arg(length.toLongLong())
                  .arg(options.maxBytes)});
    }
  });
}

void TickerDownload::OnReadyRead() {
  if (finished || !reply) return;
  received += reply->readAll();
  if (received.size() > options.maxBytes) {
    Finish(
        {DownloadError::kTooLarge, {}, QStringLiteral("more than %1 bytes").arg(options.maxBytes)});
  }
}

void TickerDownload::OnFinished() {
  if (finished || !reply) return;
  received += reply->readAll();
  if (received.size() > options.maxBytes) {
    Finish(
        {DownloadError::kTooLarge, {}, QStringLiteral("more than %1 bytes").arg(options.maxBytes)});
    return;
  }
  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Without an HTTP answer, as after a failed connection, there is no status and 0 stands in.
  const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
  if (IsRedirect(status)) {
    FollowRedirect();
    return;
  }
  // The status is tested before the reply's error because Qt also reports answers such as 404 as
  // errors, which would then come out as kNetwork.
  if (statusAttribute.isValid() && !IsSuccess(status)) {
    Finish({DownloadError::kHttpStatus, {}, QStringLiteral("HTTP status %1").arg(status)});
    return;
  }
  // A transfer that breaks off with an error after a 200 ends here, so its partial bytes are not
  // passed on as success.
  if (reply->error() != QNetworkReply::NoError || !statusAttribute.isValid()) {
    Finish({DownloadError::kNetwork, {}, reply->errorString()});
    return;
  }
  Finish({DownloadError::kNone, received, {}});
}

void TickerDownload::FollowRedirect() {
  const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
  // A relative target such as /new.txt is resolved against the address that redirected.
  const QUrl target = reply->url().resolved(location);
  if (location.isEmpty()) {
    Finish({DownloadError::kHttpStatus, {}, QStringLiteral("redirect without a location")});
    return;
  }
  // With a limit of 5, the fifth redirect is followed and the sixth refused.
  if (++redirects > options.maxRedirects) {
    Finish({DownloadError::kRedirectRefused,
            {},
            QStringLiteral("more than %1 redirects").arg(options.maxRedirects)});
    return;
  }
  if (!SchemeAllowed(target)) {
    Finish({DownloadError::kRedirectRefused,
            {},
            QStringLiteral("refused a redirect to %1").arg(target.toString(QUrl::RemoveUserInfo))});
    return;
  }
  QNetworkReply* previous = reply;
  // The old reply is cut off so its later signals cannot act on the new request; deletion waits
  // because this runs inside its finished signal.
  previous->disconnect(this);
  previous->deleteLater();
  Get(target);
}

void TickerDownload::Finish(DownloadResult result) {
  if (finished) return;
  finished = true;
  deadline.stop();
  received.clear();
  if (reply) {
    QNetworkReply* ending = reply;
    // The member is cleared and the signals disconnected before abort, which would otherwise emit
    // finished back into OnFinished.
    reply = nullptr;
    ending->disconnect(this);
    ending->abort();
    ending->deleteLater();
  }
  // The callback is taken out of done before the call, and no member is touched after it.
  if (done) std::exchange(done, nullptr)(std::move(result));
}

}  // namespace kestrel
