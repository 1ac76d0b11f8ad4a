#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QUrl>

namespace lumeno::platform {

class SessionConnection;

namespace portal {
struct RequestOutcome;
}

// Opens an address with the desktop's handler for it: through the desktop
// portal's OpenURI when the session bus has one (it knows the user's choice
// and works inside a sandbox), else through Qt (xdg-open and friends).
class UrlOpener final : public QObject {
    Q_OBJECT

public:
    UrlOpener(QDBusConnection sessionBus, Logger logger);

    // True when the address was handed on. The portal answers later; should
    // it fail or the person cancel its chooser, Qt's way is tried (with one
    // log line), so nothing the user asked for is lost.
    bool open(const QUrl& url);

    // Opens through each new connection of `session` from then on.
    void follow(const SessionConnection& session);

signals:
    // When nothing on this desktop took an address: neither the portal nor
    // Qt's own opener. At most once per open(), from within it or later from
    // the loop.
    void nothingOpens(const QUrl& url);

private:
    bool openWithoutPortal(const QUrl& url);
    void portalAnswered(const portal::RequestOutcome& outcome, const QUrl& url);

    QDBusConnection bus;
    Logger logger;
    QDBusServiceWatcher portalWatcher;
    // Set once the portal turned out to be absent, so that later addresses go
    // straight to Qt and their answer is the real one; cleared when it appears.
    bool portalMissing = false;
};

} // namespace lumeno::platform
