#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace lumeno::testing {

// A panel's org.kde.StatusNotifierWatcher, written for the tests: it owns
// the watcher's name on its own connection while it lives and records who
// registered which item. Destroying it is the panel going away.
class StandInWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

public:
    struct Registration {
        QString sender;
        QString service;
    };

    explicit StandInWatcher(QDBusConnection connection);
    ~StandInWatcher() override;

    bool running() const { return ownsName; }
    const QList<Registration>& registrations() const { return registered; }
    // While set, registrations are refused with an error.
    void setRefusing(bool value) { refusing = value; }
    // Announces that the item `item` left (StatusNotifierItemUnregistered),
    // as a host does that drops an item while it and its owner still run.
    void announceUnregistered(const QString& item);

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message);
    void RegisterStatusNotifierHost(const QString& service);

private:
    QDBusConnection connection;
    bool ownsName = false;
    bool refusing = false;
    QList<Registration> registered;
};

} // namespace lumeno::testing
