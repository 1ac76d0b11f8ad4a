#pragma once

#include "TestAuthority.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QUrl>

#include <vector>

namespace lumeno::testing {

// A loopback HTTPS server that answers each path as the test says.
class FeedServer {
public:
    struct Route {
        int status = 200;
        QByteArray body;
        // A Location header, for redirects.
        QByteArray location;
        // Without it the body runs until the connection closes.
        bool announceLength = true;
        // Requests wait (unanswered) until release().
        bool held = false;

        static Route answer(int status, QByteArray body) { return {status, std::move(body), {}, true, false}; }
        static Route redirect(int status, QByteArray location) { return {status, {}, std::move(location), true, false}; }
        Route withoutLength() const { return {status, body, location, false, held}; }
        Route heldBack() const { return {status, body, location, announceLength, true}; }
    };

    explicit FeedServer(const TestAuthority& authority);
    ~FeedServer();
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    bool listening() const { return server.isListening(); }
    void route(const QByteArray& path, Route answer) { routes[path] = std::move(answer); }
    QUrl address(const QByteArray& path, const QByteArray& scheme = "https") const;
    int requestCount(const QByteArray& path) const { return requests.value(path); }
    // Answers the held requests of `path` with its route, now without holding.
    void release(const QByteArray& path);

private:
    struct Pending {
        QPointer<QSslSocket> socket;
        QByteArray path;
    };

    void accept();
    void readRequest(QSslSocket* socket);
    void answer(QSslSocket* socket, const Route& route);

    QMap<QByteArray, Route> routes;
    QMap<QByteArray, int> requests;
    QMap<QSslSocket*, QByteArray> partial;
    std::vector<Pending> heldRequests;
    // Last, so that it goes first: its sockets still report to the members
    // above while they are torn down.
    QSslServer server;
};

} // namespace lumeno::testing
