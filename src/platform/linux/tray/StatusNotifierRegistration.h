#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

#include <optional>

namespace lumeno::platform {

// Keeps a status item registered with the panel's StatusNotifierWatcher:
// owns the item's bus name, registers it when a watcher is there, and again
// whenever a watcher appears or restarts (a panel that starts after Lumeno,
// or one that crashed), or drops the item while both are still there.
// Nothing here waits for an answer: a watcher that never answers leaves the
// item unregistered, not Lumeno hung.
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

signals:
    // Whenever that changes, and once at the start when it is clear that no
    // watcher is there.
    void registeredChanged(bool registered);

private slots:
    // A watcher tells every item's leaving, not only ours.
    void itemUnregistered(const QString& item);

private:
    void nameRequestAnswered(bool owned);
    void watcherOwnerChanged(const QString& owner);
    void registerWithWatcher();
    // Whether the watcher's name for an item (a bus name, perhaps followed by
    // "/path" or "@path") is this one.
    bool namesThisItem(const QString& item) const;
    // Tells the owner when the answer differs from the last one it heard.
    void report(bool registered);

    QDBusConnection connection;
    QString serviceName;
    Logger logger;
    QDBusServiceWatcher watcherWatch;
    // The name we register under: always the connection's unique name (see
    // registerWithWatcher).
    QString registeredName;
    bool nameSettled = false;
    bool watcherPresent = false;
    // Absent until it is clear whether a watcher holds the item.
    std::optional<bool> reported;
    // Counts registration attempts, so that the answer to an older attempt
    // (to a watcher that is gone meanwhile) is ignored.
    int attempt = 0;
    // Times the present watcher dropped the item and we registered again; a
    // watcher that drops it every time is not asked forever.
    int dropsByThisWatcher = 0;
};

} // namespace lumeno::platform
