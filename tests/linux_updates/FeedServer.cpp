/*
 * Serves canned answers over TLS on loopback and counts the requests for each path. accept() hooks
 * up each new socket, readRequest() gathers bytes until the headers are complete and looks up the
 * route, and answer() writes the response and closes the connection. A held route parks its
 * request instead, until release() answers it. Everything runs from Qt signals, so the test has to
 * keep the event loop turning.
 */
#include "FeedServer.h"

#include <QSslConfiguration>

namespace lumeno::testing {

FeedServer::FeedServer(const TestAuthority& authority)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(authority.serverCertificate);
    tls.setPrivateKey(authority.serverKey);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(tls);
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [this] { accept(); });
    // No port is given, so the system picks a free one; address() reads it back.
    server.listen(QHostAddress::LocalHost);
}

FeedServer::~FeedServer()
{
    server.close();
}

QUrl FeedServer::address(const QByteArray& path, const QByteArray& scheme) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(QString::fromLatin1(scheme))
                    .arg(server.serverPort())
                    .arg(QString::fromLatin1(path)));
}

void FeedServer::accept()
{
    while (QTcpSocket* connection = server.nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(connection);
        socket->setParent(&server);
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] { readRequest(socket); });
        QObject::connect(socket, &QSslSocket::disconnected, socket, [this, socket] {
            partial.remove(socket);
            socket->deleteLater();
        });
    }
}

void FeedServer::readRequest(QSslSocket* socket)
{
    // Headers may arrive in several pieces, so the bytes are kept per socket until the blank line
    // that ends them.
    QByteArray& received = partial[socket];
    received += socket->readAll();
    if (!received.contains("\r\n\r\n")) {
        return;
    }
    // "GET /path HTTP/1.1": the body of a GET does not matter here.
    const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
    // The request line was split into copies of its own, so the buffer that `received` refers to
    // can go now.
    partial.remove(socket);
    const QByteArray path = requestLine.value(1);
    // Held requests count too, which lets a test wait for the arrival of one that has no answer
    // yet.
    ++requests[path];
    const Route route = routes.value(path, Route{404, "no such feed", {}, true, false});
    if (route.held) {
        heldRequests.push_back({socket, path});
        return;
    }
    answer(socket, route);
}

void FeedServer::answer(QSslSocket* socket, const Route& route)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Test\r\nConnection: close\r\n";
    head += "Content-Type: application/rss+xml\r\n";
    if (!route.location.isEmpty()) {
        head += "Location: " + route.location + "\r\n";
    }
    if (route.announceLength) {
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    }
    socket->write(head + "\r\n" + route.body);
    // Closes once the written bytes are out. For a route without a length, this close is what ends
    // the body.
    socket->disconnectFromHost();
}

void FeedServer::release(const QByteArray& path)
{
    // Looked up again now, so a held request gets the route as it stands at release, not as it was
    // on arrival.
    Route& route = routes[path];
    route.held = false;
    std::erase_if(heldRequests, [&](const Pending& pending) {
        if (pending.path != path) {
            return false;
        }
        // The pointer is null if the client hung up and its socket was deleted; the entry is then
        // dropped without an answer.
        if (pending.socket) {
            answer(pending.socket, route);
        }
        return true;
    });
}

} // namespace lumeno::testing
