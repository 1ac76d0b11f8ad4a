#include "platform/linux/portal/PortalRequest.h"

#include "platform/linux/portal/PortalHandles.h"

#include "RequestProxy.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace lumeno::platform::portal {

PortalRequest::PortalRequest(QDBusConnection connection, QString portalOwner, Answer answer)
    : connection(std::move(connection)), portalOwner(std::move(portalOwner)), handleToken(makeToken()),
      answer(std::move(answer))
{
    listen(requestPath(this->connection.baseService(), handleToken));
}

PortalRequest::~PortalRequest() = default;

bool PortalRequest::listen(const QString& path)
{
    // Made for the owner's unique name, not the portal's well-known one:
    // the bus then delivers the signal from that one peer only, and making
    // the proxy needs no question to the bus.
    auto proxy = std::make_unique<RequestProxy>(portalOwner, path, connection);
    if (!proxy->isValid()) {
        return false;
    }
    disconnect(hearing);
    listened = std::move(proxy);
    hearing = connect(listened.get(), &RequestProxy::Response, this, &PortalRequest::responded);
    return true;
}

void PortalRequest::follow(const QDBusPendingCall& call)
{
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        if (!answer) {
            return; // answered before the call's own reply came
        }
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            finish({.response = RequestOutcome::other, .results = {}, .error = reply.error().message()});
            return;
        }
        const QString handle = reply.value().path();
        const bool hearsThere = listened && listened->path() == handle;
        if (!hearsThere && !listen(handle)) {
            finish({.response = RequestOutcome::other,
                    .results = {},
                    .error = QStringLiteral("cannot listen at ") + handle});
        }
    });
}

void PortalRequest::responded(uint response, const QVariantMap& results)
{
    finish({.response = response, .results = results, .error = {}});
}

void PortalRequest::finish(const RequestOutcome& outcome)
{
    if (!answer) {
        return;
    }
    // Runs inside the proxy's own signal: it stops being heard, and goes
    // only with this request.
    disconnect(hearing);
    // The answer may destroy this request: nothing of it is touched after.
    const Answer once = std::exchange(answer, nullptr);
    once(outcome);
}

} // namespace lumeno::platform::portal
