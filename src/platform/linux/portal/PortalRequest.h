#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class RequestProxy;

namespace lumeno::platform::portal {

// How a portal request ended. `response` follows org.freedesktop.portal.Request:
// 0 success, 1 cancelled by the person, 2 ended some other way. A call the
// portal refused outright counts as 2, with the bus's error in `error`.
struct RequestOutcome {
    static constexpr std::uint32_t success = 0;
    static constexpr std::uint32_t cancelled = 1;
    static constexpr std::uint32_t other = 2;

    std::uint32_t response = other;
    QVariantMap results;
    QString error;
};

// One portal call that answers later through its Request object's Response
// signal. The answer is heard only from the portal's current owner and only
// on the request's own path, and it is subscribed to before the call goes
// out, so that a quick portal cannot answer into the void. Answers at most
// once; destroying it stops listening. Its owner lets it go with
// deleteLater(), as the answer runs inside its own signal handling.
class PortalRequest final : public QObject {
public:
    using Answer = std::function<void(const RequestOutcome&)>;

    // `portalOwner` is the unique name that owns the portal now.
    PortalRequest(QDBusConnection connection, QString portalOwner, Answer answer);
    ~PortalRequest() override;
    PortalRequest(const PortalRequest&) = delete;
    PortalRequest& operator=(const PortalRequest&) = delete;

    // The handle_token to put into the call's options.
    const QString& token() const { return handleToken; }

    // Follows the call made with token(): an error reply ends the request,
    // and a handle other than the expected one (a portal older than the
    // predictable paths) is listened to instead.
    void follow(const QDBusPendingCall& call);

private:
    void responded(uint response, const QVariantMap& results);
    bool listen(const QString& path);
    void finish(const RequestOutcome& outcome);

    QDBusConnection connection;
    QString portalOwner;
    QString handleToken;
    // The Request object at the path we expect, or at the one the portal
    // named; made for the portal's unique name.
    std::unique_ptr<RequestProxy> listened;
    QMetaObject::Connection hearing;
    Answer answer;
};

} // namespace lumeno::platform::portal
