#pragma once

#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <map>
#include <optional>

namespace lumeno::testing {

// xdg-desktop-portal as Lumeno meets it, written for the tests: the
// GlobalShortcuts interface (sessions, binding, listing, the activation
// signals), the Request and Session objects, and as much of the Settings and
// host Registry interfaces as Lumeno asks for. It owns the portal's bus name
// on a connection of its own while it lives; a second one made later is a
// restarted portal with a new unique name.
class StandInPortal final : public QDBusVirtualObject {
    Q_OBJECT

public:
    // What the person (or the backend) does in the binding dialog.
    enum class Dialog {
        approve,     // binds both shortcuts
        decline,     // response 1
        fail,        // response 2
        bindNothing, // answers success, binds nothing
    };

    struct Behaviour {
        Dialog dialog = Dialog::approve;
        std::uint32_t version = 1;
        bool offersGlobalShortcuts = true;
        bool offersRegistry = false;
        // A portal that sends a request's Response before its method reply.
        bool respondsBeforeReplying = false;
        // Binds both shortcuts when ConfigureShortcuts is called.
        bool configureBinds = true;
        // Gives the bound shortcuts their keys; without, they are listed
        // with an empty trigger, as Plasma lists a shortcut whose key
        // another one holds.
        bool assignsKeys = true;
        // The keyboard repeat it publishes, in milliseconds.
        std::optional<std::uint32_t> repeatDelay{};
        std::optional<std::uint32_t> repeatInterval{};
    };

    StandInPortal(PrivateBus& bus, const QString& connectionName, Behaviour behaviour);
    ~StandInPortal() override;

    bool owned() const { return ownsName; }
    QString uniqueName() const { return connection.baseService(); }
    Behaviour behaviour;

    // Every method called on it, as "Interface-less member" names in order.
    const QStringList& calls() const { return methodCalls; }
    int count(const QString& method) const { return static_cast<int>(methodCalls.count(method)); }
    QString registeredApplicationId() const { return applicationId; }
    // The last session created, and what BindShortcuts asked for in it
    // (id → preferred trigger).
    const QString& lastSession() const { return session; }
    // The shortcut ids that the last CreateSession named in its options.
    const QStringList& idsAtCreation() const { return createdWith; }
    const std::map<QString, QString>& requestedTriggers() const { return triggers; }

    // Signals as the desktop sends them, for the last session unless named.
    void activate(const QString& shortcutId, std::optional<QString> forSession = std::nullopt);
    void deactivate(const QString& shortcutId, std::optional<QString> forSession = std::nullopt);
    void changeShortcuts(const QStringList& boundIds);
    void closeSession();
    // The desktop's keyboard repeat changes, and the Settings interface says so.
    void changeRepeat(std::uint32_t delay, std::uint32_t interval);
    // Returns once the bus has passed on everything sent so far.
    void sync();
    // Lets go of the portal's name (as when it exits); the connection stays.
    void releaseName();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    bool handleGlobalShortcuts(const QDBusMessage& message);
    void answer(const QDBusMessage& message, const QString& handle, std::uint32_t response,
                const QVariantMap& results);
    QVariant shortcutList(const QStringList& ids) const;
    void sendShortcutSignal(const char* member, const QString& shortcutId, const std::optional<QString>& forSession);

    QDBusConnection connection;
    bool ownsName = false;
    QStringList methodCalls;
    QString applicationId;
    QString session;
    QStringList bound;
    QStringList createdWith;
    std::map<QString, QString> triggers;
};

} // namespace lumeno::testing
