/*
 * Answers HTTP requests on the loopback address with responses set beforehand for each path. A
 * connection goes from Listen to Accept, which gathers bytes until the request head is complete,
 * and then to Answer, which records the request, looks up its path and writes the response. TLS
 * changes only the server object made by the constructor, as QSslServer is itself a QTcpServer.
 * The work is done in signal handlers, so nothing is answered unless the event loop runs.
 */
#include "tools/ticker/local_http_server.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

namespace kestrel {
namespace {

constexpr QByteArrayView kEndOfHead = "\r\n\r\n";
// A request head larger than this is not ours: the connection is dropped.
constexpr qsizetype kMaxHeadBytes = 16 * 1024;

QByteArray ReasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

QByteArray LocalHttpServer::Request::Header(const QByteArray& name) const {
  // The first match wins when a header is repeated.
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

LocalHttpServer::LocalHttpServer() : server(std::make_unique<QTcpServer>()), tls(false) {
  Listen();
}

LocalHttpServer::LocalHttpServer(const QSslCertificate& certificate, const QSslKey& key)
    : tls(true) {
  // Configured through its own type and moved into server before Listen, so the first connection
  // already finds the certificate and key.
  auto sslServer = std::make_unique<QSslServer>();
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(certificate);
  configuration.setPrivateKey(key);
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  sslServer->setSslConfiguration(configuration);
  server = std::move(sslServer);
  Listen();
}

LocalHttpServer::~LocalHttpServer() {
  // Sockets are children of the server and go with it.
  server->close();
}

void LocalHttpServer::Listen() {
  // Emitted once a connection is in the pending queue, which with TLS is after the handshake. The
  // loop empties the queue, so no connection is left waiting for another signal.
  QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, server.get(), [this] {
    while (server->hasPendingConnections()) Accept(server->nextPendingConnection());
  });
  // Port 0 lets the system choose a free port, which Url reads back from the server.
  server->listen(QHostAddress::LocalHost, 0);
}

bool LocalHttpServer::Listening() const {
  return server->isListening();
}

QUrl LocalHttpServer::Url(const QString& path) const {
  return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                  .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
                  .arg(server->serverPort())
                  .arg(path));
}

void LocalHttpServer::Serve(const QString& path, Response response) {
  // Setting a path again replaces its earlier response.
  responses.insert(path, std::move(response));
}

void LocalHttpServer::Redirect(const QString& path, const QUrl& target) {
  Response response;
  response.status = 302;
  response.headers.append({"Location", target.toEncoded()});
  Serve(path, response);
}

void LocalHttpServer::Accept(QTcpSocket* socket) {
  // Shared by the copies of the lambda, so a head that arrives in pieces is put together over
  // several readyRead signals.
  auto buffer = std::make_shared<QByteArray>();
  auto read = [this, socket, buffer] {
    *buffer += socket->readAll();
    const qsizetype end = buffer->indexOf(kEndOfHead);
    if (end < 0) {
      if (buffer->size() > kMaxHeadBytes) socket->abort();
      return;
    }
    const QByteArray head = buffer->left(end);
    // One answer per connection: bytes that arrive later must not start another.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    Answer(socket, head);
  };
  QObject::connect(socket, &QTcpSocket::readyRead, socket, read);
  QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  // Bytes may have arrived before readyRead was connected, and no new signal would announce them.
  if (socket->bytesAvailable() > 0) read();
}

void LocalHttpServer::Answer(QTcpSocket* socket, const QByteArray& head) {
  const QList<QByteArray> lines = head.split('\n');
  Request request;
  // "GET /a HTTP/1.1" gives the method GET and the path /a. Missing words come back from value()
  // as empty arrays, so a short line is still recorded.
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  request.method = first.value(0);
  request.path = first.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    // Lines were split at the line feed, so trimmed() also removes the carriage return. Cutting at
    // the first colon keeps a value such as localhost:80 whole.
    const qsizetype colon = lines[i].indexOf(':');
    if (colon > 0) {
      request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
  }
  // Recorded before the lookup, so unknown and stalled paths are listed too.
  requests.push_back(request);

  const auto found = responses.constFind(QString::fromLatin1(request.path));
  Response response;
  if (found != responses.constEnd()) {
    response = *found;
  } else {
    response.status = 404;
    response.body = "not here\n";
  }
  // The socket stays open until the client leaves or the server is destroyed.
  if (response.stall) return;

  QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " " +
                      ReasonOf(response.status) + "\r\nConnection: close\r\n";
  if (response.contentLength) {
    answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
  }
  for (const auto& [name, value] : response.headers) answer += name + ": " + value + "\r\n";
  answer += "\r\n" + response.body;
  socket->write(answer);
  // Closes only after the written bytes have gone out. Without a Content-Length this close marks
  // the end of the body.
  socket->disconnectFromHost();
}

}  // namespace kestrel
