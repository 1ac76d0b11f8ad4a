#pragma once

#include "FeedFailure.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;

namespace lumeno::platform {

// Bounds on one fetch: a feed is small, and a server that misbehaves must not
// hold Lumeno or its memory.
struct FeedFetchLimits {
    qint64 maximumBytes = 1024 * 1024;
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    int maximumRedirects = 5;
};

// Fetches one document over https, on the main loop, without blocking it.
// Every address on the way, redirects included, must be https; the answer
// must come within the time limit and fit the size limit.
class FeedFetcher {
public:
    using Result = std::variant<QByteArray, FeedFailure>;

    // `tls` replaces the system's TLS settings (its trusted authorities)
    // when given.
    FeedFetcher(QNetworkAccessManager& network, FeedFetchLimits limits, std::optional<QSslConfiguration> tls);
    // A fetch still running is abandoned without calling back.
    ~FeedFetcher();
    FeedFetcher(const FeedFetcher&) = delete;
    FeedFetcher& operator=(const FeedFetcher&) = delete;

    // `done` is called once, from the main loop, never from within fetch().
    // A fetch while another runs is refused (answers false).
    bool fetch(const QUrl& address, std::function<void(Result)> done);
    bool isFetching() const { return static_cast<bool>(onDone); }
    // Abandons the fetch that runs, if any: its request is aborted and `done`
    // is not called.
    void cancel();

private:
    struct ReplyDeleter {
        void operator()(QNetworkReply* reply) const;
    };

    void start(const QUrl& address);
    void readAvailable();
    void checkRedirect(const QUrl& target);
    void finished();
    void complete(Result result);
    std::optional<FeedFailure> failureOfReply() const;

    QNetworkAccessManager& network;
    FeedFetchLimits limits;
    std::optional<QSslConfiguration> tls;
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    QTimer deadline;
    QByteArray body;
    QString tlsProblems;
    int redirects = 0;
    std::function<void(Result)> onDone;
};

} // namespace lumeno::platform
