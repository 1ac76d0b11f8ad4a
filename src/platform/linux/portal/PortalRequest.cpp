#include "platform/linux/portal/PortalRequest.h"

#include "platform/linux/portal/PortalHandles.h"
#include "platform/linux/portal/PortalNames.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace lumeno::platform::portal {

namespace {

const QString responseSignal = QStringLiteral("Response");

} // namespace

PortalRequest::PortalRequest(QDBusConnection connection, QString portalOwner, Answer answer)
    : connection(std::move(connection)), portalOwner(std::move(portalOwner)), handleToken(makeToken()),
      answer(std::move(answer))
{
    listen(requestPath(this->connection.baseService(), handleToken));
}

PortalRequest::~PortalRequest()
{
    stopListening();
}

bool PortalRequest::listen(const QString& path)
{
    stopListening();
    // Subscribing by the owner's unique name, not the portal's well-known
    // one: the bus then delivers the signal from that one peer only.
    if (!connection.connect(portalOwner, path, QString(request), responseSignal, this,
                            SLOT(responded(uint, QVariantMap)))) {
        return false;
    }
    listenedPath = path;
    return true;
}

void PortalRequest::stopListening()
{
    if (!listenedPath.isEmpty()) {
        connection.disconnect(portalOwner, listenedPath, QString(request), responseSignal, this,
                              SLOT(responded(uint, QVariantMap)));
        listenedPath.clear();
    }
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
        if (handle != listenedPath && !listen(handle)) {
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
    stopListening();
    // The answer may destroy this request: nothing of it is touched after.
    const Answer once = std::exchange(answer, nullptr);
    once(outcome);
}

} // namespace lumeno::platform::portal
