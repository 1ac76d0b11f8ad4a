#include "platform/linux/session/UrlOpener.h"

#include "platform/linux/bus/SessionConnection.h"

#include "platform/linux/portal/PortalRequest.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QPointer>
#include <QDesktopServices>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace lumeno::platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString openUriInterface = QStringLiteral("org.freedesktop.portal.OpenURI");
// The portal answers at once with a request handle, and later with the
// request's Response; a portal that hangs on the call is given up.
constexpr int portalTimeoutMs = 10'000;

} // namespace

UrlOpener::UrlOpener(QDBusConnection sessionBus, Logger logger)
    : bus(std::move(sessionBus)), logger(std::move(logger)),
      portalWatcher(portalService, bus, QDBusServiceWatcher::WatchForRegistration)
{
    connect(&portalWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { portalMissing = false; });
}

void UrlOpener::follow(const SessionConnection& session)
{
    session.follow(*this, [this](QDBusConnection fresh) {
        bus = std::move(fresh);
        portalWatcher.setConnection(bus);
        // The new bus may well start a portal the old one did not have.
        portalMissing = false;
    });
}

bool UrlOpener::open(const QUrl& url)
{
    if (!url.isValid()) {
        logger.error("Not opening an invalid address: " + url.toString(QUrl::RemoveUserInfo).toStdString());
        return false;
    }
    if (!bus.isConnected() || portalMissing) {
        return openWithoutPortal(url);
    }
    // The Response is heard only from the peer that owns the portal now;
    // where the bus starts the portal on demand, it is started first (once
    // a session, on a click of the person's).
    QDBusReply<QString> owner = bus.interface()->serviceOwner(portalService);
    if (!owner.isValid() && bus.interface()->startService(portalService).isValid()) {
        owner = bus.interface()->serviceOwner(portalService);
    }
    if (!owner.isValid()) {
        portalMissing = true;
        return openWithoutPortal(url);
    }
    // The answer lets its request go; it learns which one it is once made.
    auto made = std::make_shared<QPointer<portal::PortalRequest>>();
    auto* request =
        new portal::PortalRequest(bus, owner.value(), [this, url, made](const portal::RequestOutcome& outcome) {
            if (*made) {
                (*made)->deleteLater();
            }
            portalAnswered(outcome, url);
        });
    *made = request;
    request->setParent(this);
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, openUriInterface,
                                                       QStringLiteral("OpenURI"));
    // No parent window: the portal then centres any chooser it shows.
    call << QString() << url.toString(QUrl::FullyEncoded)
         << QVariantMap{{QStringLiteral("handle_token"), request->token()}};
    request->follow(bus.asyncCall(call, portalTimeoutMs));
    return true;
}

void UrlOpener::portalAnswered(const portal::RequestOutcome& outcome, const QUrl& url)
{
    if (outcome.response == portal::RequestOutcome::success) {
        return;
    }
    // Cancelled in the portal's chooser or failed there: either way nothing
    // opened, and what the person asked for is tried once more through Qt.
    const std::string why = !outcome.error.isEmpty() ? outcome.error.toStdString()
                            : outcome.response == portal::RequestOutcome::cancelled
                                ? std::string("the choice of application was cancelled")
                                : std::string("the portal gave up");
    logger.notice("The desktop portal did not open " + url.toString(QUrl::RemoveUserInfo).toStdString() + " (" + why +
                  "); opening it without the portal.");
    openWithoutPortal(url);
}

bool UrlOpener::openWithoutPortal(const QUrl& url)
{
    if (QDesktopServices::openUrl(url)) {
        return true;
    }
    logger.error("Could not open " + url.toString(QUrl::RemoveUserInfo).toStdString() +
                 ": no application on this desktop handles it.");
    emit nothingOpens(url);
    return false;
}

} // namespace lumeno::platform
