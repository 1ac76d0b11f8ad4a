#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class QDBusPendingCallWatcher;

namespace lumeno::platform {

// This login session becoming the active one again (fast user switching,
// a switch back from another virtual terminal), from logind's Active
// property of the session's own object. logind's convenience paths
// (session/auto, session/self) send no PropertiesChanged, so the real path
// is looked up first: by $XDG_SESSION_ID when the session manager set it,
// else by our process id.
class SessionActivityWatcher final : public QObject {
    Q_OBJECT

public:
    // `sessionId` is $XDG_SESSION_ID, or empty.
    SessionActivityWatcher(QDBusConnection systemBus, Logger logger, QString sessionId, unsigned processId);


    // The session's object path once found, else empty.
    const QString& sessionPath() const { return path; }
    // The session's Active value as last read or announced; absent until then.
    std::optional<bool> lastKnownActive() const { return active; }

signals:
    // Each time the session turns active.
    void didBecomeActive();

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void lookUpBySessionId();
    void lookUpByProcess();
    void found(QDBusPendingCallWatcher* watcher, bool lastTry);
    void readActive();
    void learn(bool nowActive, bool announced);

    QDBusConnection bus;
    Logger logger;
    QString sessionId;
    unsigned processId;
    QString path;
    std::optional<bool> active;
};

} // namespace lumeno::platform
