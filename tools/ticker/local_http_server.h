#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace kestrel {

// A small HTTP/1.1 server on 127.0.0.1 for trying the ticker's download: plain
// or over TLS, answering each path as told. It runs on the event loop of the
// thread that made it, one request per connection.
class LocalHttpServer {
 public:
  struct Response {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;  // besides Content-Length
    bool contentLength = true;  // without it, the body ends when the connection closes
    bool stall = false;         // read the request and never answer
  };
  struct Request {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The value of a header (case-insensitive name), empty when absent.
    QByteArray Header(const QByteArray& name) const;
  };

  // Plain HTTP.
  LocalHttpServer();
  // HTTPS with this certificate and key.
  LocalHttpServer(const QSslCertificate& certificate, const QSslKey& key);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // False when no port could be had.
  bool Listening() const;
  // http(s)://127.0.0.1:<port><path>
  QUrl Url(const QString& path) const;
  // How to answer path; any other path is answered 404.
  void Serve(const QString& path, Response response);
  // A 302 from path to target.
  void Redirect(const QString& path, const QUrl& target);
  // Every request read so far, oldest first.
  const std::vector<Request>& Requests() const { return requests; }

 private:
  void Listen();
  void Accept(QTcpSocket* socket);
  void Answer(QTcpSocket* socket, const QByteArray& head);

  std::unique_ptr<QTcpServer> server;
  bool tls;
  QHash<QString, Response> responses;
  std::vector<Request> requests;
};

}  // namespace kestrel
