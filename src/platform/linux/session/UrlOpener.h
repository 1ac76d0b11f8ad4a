#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

#include <functional>

class QDBusPendingCallWatcher;
class QUrl;

namespace lumeno::platform {

// Opens an address with the desktop's handler for it: through the desktop
// portal's OpenURI when the session bus has one (it knows the user's choice
// and works inside a sandbox), else through Qt (xdg-open and friends).
class UrlOpener final : public QObject {
    Q_OBJECT

public:
    UrlOpener(QDBusConnection sessionBus, Logger logger);

    // True when the address was handed on. The portal answers later; should
    // it fail then, Qt's way is tried, so nothing the user asked for is lost.
    bool open(const QUrl& url);

    // Told when nothing on this desktop took an address: neither the portal
    // nor Qt's own opener. Called at most once per open(), from within it or
    // later from the loop.
    std::function<void(const QUrl&)> onNothingOpens = [](const QUrl&) {};

private:
    bool openWithoutPortal(const QUrl& url);
    void portalAnswered(QDBusPendingCallWatcher* watcher, const QUrl& url);

    QDBusConnection bus;
    Logger logger;
    QDBusServiceWatcher portalWatcher;
    // Set once the portal turned out to be absent, so that later addresses go
    // straight to Qt and their answer is the real one; cleared when it appears.
    bool portalMissing = false;
};

} // namespace lumeno::platform
