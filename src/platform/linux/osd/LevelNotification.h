#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QDBusPendingCallWatcher;

namespace lumeno::platform {

// One notification bubble on org.freedesktop.Notifications that draws a
// level (the "value" hint): each show replaces the bubble still up instead
// of stacking a new one, close takes it down. The bubble also expires by
// itself, so it never stays when Lumeno is gone.
class LevelNotification {
public:
    struct Content {
        int percent = 0;
        QString summary;
        QString body;
    };

    // `desktopEntry` names Lumeno's desktop file, by which servers find its
    // name and icon and apply the person's rules.
    LevelNotification(QDBusConnection sessionBus, QString applicationName, QString desktopEntry, Logger logger);
    ~LevelNotification();
    LevelNotification(const LevelNotification&) = delete;
    LevelNotification& operator=(const LevelNotification&) = delete;

    void show(Content content);
    void close();
    // The server went away or was replaced: the numbers of its bubbles mean
    // nothing to the next one.
    void forget();
    // Shows over `sessionBus` from now on; the bubbles of the old bus's
    // server are forgotten.
    void useBus(QDBusConnection sessionBus);

    // The server's number for the bubble up now; 0 while there is none.
    std::uint32_t bubble() const { return id; }

private:
    void send(const Content& content);
    void sent(QDBusPendingCallWatcher* call, int sentInGeneration);

    QDBusConnection bus;
    QString applicationName;
    QString desktopEntry;
    Logger logger;
    std::uint32_t id = 0;
    // A bubble is on its way and its number not known yet: a show must wait
    // for it, or it would open a second bubble.
    bool sending = false;
    std::optional<Content> next;
    bool closeWhenSent = false;
    int generation = 0;
    bool reportedFailure = false;
    std::unique_ptr<QObject> context;
};

} // namespace lumeno::platform
