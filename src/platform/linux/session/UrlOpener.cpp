#include "platform/linux/session/UrlOpener.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>
#include <QVariantMap>

namespace lumeno::platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString openUriInterface = QStringLiteral("org.freedesktop.portal.OpenURI");
// The portal answers at once with a request handle (the user's choice comes
// later as a signal we do not need); a portal that hangs longer is given up.
constexpr int portalTimeoutMs = 10'000;

} // namespace

UrlOpener::UrlOpener(QDBusConnection sessionBus, Logger logger)
    : bus(std::move(sessionBus)), logger(std::move(logger)),
      portalWatcher(portalService, bus, QDBusServiceWatcher::WatchForRegistration)
{
    connect(&portalWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { portalMissing = false; });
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
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, openUriInterface,
                                                       QStringLiteral("OpenURI"));
    // No parent window: the portal then centres any chooser it shows.
    call << QString() << url.toString(QUrl::FullyEncoded) << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, portalTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, url](QDBusPendingCallWatcher* finished) { portalAnswered(finished, url); });
    return true;
}

void UrlOpener::portalAnswered(QDBusPendingCallWatcher* watcher, const QUrl& url)
{
    watcher->deleteLater();
    if (!watcher->isError()) {
        return;
    }
    const QDBusError error = watcher->error();
    if (error.type() == QDBusError::ServiceUnknown) {
        portalMissing = true;
    }
    logger.notice("The desktop portal could not open " + url.toString(QUrl::RemoveUserInfo).toStdString() + " (" +
                  error.message().toStdString() + "); opening it without the portal.");
    openWithoutPortal(url);
}

bool UrlOpener::openWithoutPortal(const QUrl& url)
{
    if (QDesktopServices::openUrl(url)) {
        return true;
    }
    logger.error("Could not open " + url.toString(QUrl::RemoveUserInfo).toStdString() +
                 ": no application on this desktop handles it.");
    onNothingOpens(url);
    return false;
}

} // namespace lumeno::platform
