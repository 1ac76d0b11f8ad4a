/*
 * Fetches a document over https on the event loop and hands its body, or the reason it failed, to
 * a callback. fetch() stores the callback, which doubles as the busy flag, and start() ties the
 * reply's signals to the handlers. The size check, the redirect check, the deadline and the end of
 * the reply all finish through complete(), which takes the request down before it calls back.
 * cancel() does the same teardown but drops the callback.
 */
#include "FeedFetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslError>

namespace lumeno::platform {

namespace {

// The two bounds form a half-open range: 200 to 299 is success, and any other status, a leftover
// 3xx included, is reported as a server error.
constexpr int firstSuccessStatus = 200;
constexpr int firstServerErrorStatus = 300;

bool isSecure(const QUrl& address)
{
    return address.isValid() && address.scheme() == QLatin1String("https");
}

FeedFailure failure(FeedFailure::Kind kind, QString detail)
{
    return {kind, 0, std::move(detail)};
}

} // namespace

void FeedFetcher::ReplyDeleter::operator()(QNetworkReply* reply) const
{
    // Replies are torn down from within their own signals; deleting later
    // keeps that safe.
    reply->disconnect();
    // abort() emits finished on a running reply. The connections are cut first so that this does
    // not lead back into finished() during the teardown.
    reply->abort();
    reply->deleteLater();
}

FeedFetcher::FeedFetcher(QNetworkAccessManager& network, FeedFetchLimits limits,
                         std::optional<QSslConfiguration> tls)
    : network(network), limits(limits), tls(std::move(tls))
{
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &deadline, [this] {
        complete(failure(FeedFailure::Kind::timedOut, QStringLiteral("no complete answer in time")));
    });
}

FeedFetcher::~FeedFetcher() = default;

bool FeedFetcher::fetch(const QUrl& address, std::function<void(Result)> fetched)
{
    if (isFetching()) {
        return false;
    }
    // From here on isFetching() is true. The callback must not be empty, since an empty one would
    // look like no fetch at all.
    onDone = std::move(fetched);
    if (!isSecure(address)) {
        // Reported from the loop like every other answer, so that callers see
        // one order of events.
        QTimer::singleShot(0, &deadline, [this, address] {
            complete(failure(FeedFailure::Kind::insecureAddress, address.toDisplayString()));
        });
        return true;
    }
    start(address);
    return true;
}

void FeedFetcher::start(const QUrl& address)
{
    QNetworkRequest request(address);
    // Qt refuses a step down from https; every hop is looked at as well
    // (checkRedirect), so that the rule does not rest on Qt alone.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maximumRedirects);
    // A cached feed could hide a newer release, so the answer has to come from the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (tls) {
        request.setSslConfiguration(*tls);
    }
    body.clear();
    tlsProblems.clear();
    redirects = 0;
    // get() only starts the request and its signals come later from the event loop, so connecting
    // after it misses nothing.
    reply.reset(network.get(request));
    QNetworkReply* current = reply.get();
    QObject::connect(current, &QNetworkReply::readyRead, current, [this] { readAvailable(); });
    QObject::connect(current, &QNetworkReply::redirected, current, [this](const QUrl& target) {
        checkRedirect(target);
    });
    // The errors are only collected, not ignored, so Qt still fails the handshake.
    // failureOfReply() then uses these texts, which say more than the general error string.
    QObject::connect(current, &QNetworkReply::sslErrors, current, [this](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& error : errors) {
            texts.push_back(error.errorString());
        }
        tlsProblems = texts.join(QStringLiteral("; "));
    });
    QObject::connect(current, &QNetworkReply::finished, current, [this] { finished(); });
    // One deadline covers the whole exchange, redirects and body included. Arriving data does not
    // restart it, so a server that trickles bytes still runs into it.
    deadline.start(limits.timeout);
}

void FeedFetcher::readAvailable()
{
    // An announced length over the limit ends the fetch before the body is read. The header may be
    // absent, so the bytes are counted below as well.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && announced.toLongLong() > limits.maximumBytes) {
        complete(failure(FeedFailure::Kind::tooLarge,
                         QStringLiteral("the server announced %1 bytes").arg(announced.toLongLong())));
        return;
    }
    // Asks for one byte more than may be kept: with a limit of 1048576 and an empty body, up to
    // 1048577. That extra byte proves the document too large without storing the rest, while one
    // of exactly the limit passes.
    body += reply->read(limits.maximumBytes + 1 - body.size());
    if (body.size() > limits.maximumBytes) {
        complete(failure(FeedFailure::Kind::tooLarge,
                         QStringLiteral("more than %1 bytes").arg(limits.maximumBytes)));
    }
}

void FeedFetcher::checkRedirect(const QUrl& target)
{
    if (!isSecure(target)) {
        complete(failure(FeedFailure::Kind::insecureAddress, target.toDisplayString()));
        return;
    }
    // Counts before comparing: with a limit of 5 the fifth redirect is followed and the sixth ends
    // the fetch.
    if (++redirects > limits.maximumRedirects) {
        complete(failure(FeedFailure::Kind::tooManyRedirects, target.toDisplayString()));
        return;
    }
}

void FeedFetcher::finished()
{
    if (std::optional<FeedFailure> failed = failureOfReply()) {
        complete(std::move(*failed));
        return;
    }
    // Takes in what arrived since the last readyRead and holds it to the size limit before the
    // body is handed over.
    readAvailable();
    if (isFetching()) {
        complete(std::move(body));
    }
}

std::optional<FeedFailure> FeedFetcher::failureOfReply() const
{
    const QString detail = reply->errorString();
    // These kinds are settled before the status is looked at: a refused redirect can carry a 3xx
    // status, which would otherwise be reported as a server error.
    switch (reply->error()) {
    case QNetworkReply::SslHandshakeFailedError:
        return failure(FeedFailure::Kind::certificateRefused, tlsProblems.isEmpty() ? detail : tlsProblems);
    case QNetworkReply::TooManyRedirectsError:
        return failure(FeedFailure::Kind::tooManyRedirects, detail);
    case QNetworkReply::InsecureRedirectError:
        return failure(FeedFailure::Kind::insecureAddress, detail);
    default:
        break;
    }
    // A status that is not success outranks Qt's reading of it: the person
    // is told what the server said.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < firstSuccessStatus || status.toInt() >= firstServerErrorStatus)) {
        return FeedFailure{FeedFailure::Kind::serverError, status.toInt(),
                           reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()};
    }
    // Reached with a success status or none, so an answer of 200 whose connection breaks midway is
    // still a failure here.
    switch (reply->error()) {
    case QNetworkReply::NoError:
        return std::nullopt;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return failure(FeedFailure::Kind::unreachable, detail);
    default:
        return failure(FeedFailure::Kind::other, detail);
    }
}

void FeedFetcher::cancel()
{
    deadline.stop();
    reply.reset();
    body.clear();
    onDone = nullptr;
}

void FeedFetcher::complete(Result result)
{
    deadline.stop();
    reply.reset();
    body.clear();
    // The callback is moved out and the member emptied before the call, so isFetching() is already
    // false when the callback runs. The result is held by value, so clearing the body above does
    // not touch it.
    std::function<void(Result)> fetched = std::move(onDone);
    onDone = nullptr;
    if (fetched) {
        fetched(std::move(result));
    }
}

} // namespace lumeno::platform
