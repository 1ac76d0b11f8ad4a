#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace lumeno::platform {

// Keeps a status item registered with the panel's StatusNotifierWatcher:
// owns the item's bus name, registers it when a watcher is there, and again
// whenever a watcher appears or restarts (a panel that starts after Lumeno,
// or one that crashed). Nothing here waits for an answer: a watcher that
// never answers leaves the item unregistered, not Lumeno hung.
class StatusNotifierRegistration final : public QObject {
    Q_OBJECT

public:
    // `serviceName` is the item's own well-known name; its object lives at
    // /StatusNotifierItem on the same connection.
    StatusNotifierRegistration(QDBusConnection connection, QString serviceName, Logger logger);
    ~StatusNotifierRegistration() override;
    StatusNotifierRegistration(const StatusNotifierRegistration&) = delete;
    StatusNotifierRegistration& operator=(const StatusNotifierRegistration&) = delete;

    // Whether a watcher has accepted the item and not gone since.
    bool registered() const { return reported.value_or(false); }

    // Told whenever that changes, and once at the start when it is clear
    // that no watcher is there.
    std::function<void(bool registered)> onRegisteredChanged = [](bool) {};

private:
    void nameRequestAnswered(bool owned);
    void watcherOwnerChanged(const QString& owner);
    void registerWithWatcher();
    // Tells the owner when the answer differs from the last one it heard.
    void report(bool registered);

    QDBusConnection connection;
    QString serviceName;
    Logger logger;
    QDBusServiceWatcher watcherWatch;
    // The name we registered under; the unique name when the well-known one
    // could not be had.
    QString registeredName;
    bool nameSettled = false;
    bool watcherPresent = false;
    // Absent until it is clear whether a watcher holds the item.
    std::optional<bool> reported;
    // Counts registration attempts, so that the answer to an older attempt
    // (to a watcher that is gone meanwhile) is ignored.
    int attempt = 0;
};

} // namespace lumeno::platform
