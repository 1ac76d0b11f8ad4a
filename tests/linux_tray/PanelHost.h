#pragma once

#include "platform/linux/tray/DBusMenuTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>
#include <string>

namespace lumeno::testing {

// What a panel does with a status item, written for the tests: reads the
// item's properties, hears its signals, and walks its menu as hosts do
// (GetLayout, AboutToShow, events). Every call waits for its answer on the
// event loop, so the item in the same process can answer.
class PanelHost final : public QObject {
    Q_OBJECT

public:
    struct Signal {
        QString member;
        QList<QVariant> arguments;
    };

    // `service` is the item's bus name as registered with the watcher.
    PanelHost(QDBusConnection connection, QString service);

    // A method call to the item's bus name; the answer, or the error.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QList<QVariant>& arguments = {});

    // StatusNotifierItem properties (GetAll); empty on error.
    QVariantMap itemProperties();
    QString itemString(const QString& name);

    // The whole menu from the root (GetLayout 0, -1, all properties).
    std::optional<platform::MenuLayoutNode> layout();
    // One line per entry: "---" for a separator, "[x] " or "[ ] " for an
    // entry with a check box, the label, "<Control+q>" for a shortcut and
    // " (disabled)" for an entry that cannot be chosen.
    std::string describeMenu();
    // The id of the entry labelled `label`, or -1.
    int entryId(const QString& label);
    // AboutToShow on the root: its answer, or absent on error.
    std::optional<bool> aboutToShow();
    QDBusMessage menuEvent(int id, const QString& eventId);
    QDBusMessage click(int id) { return menuEvent(id, QStringLiteral("clicked")); }

    // The signals heard from the item and its menu so far, oldest first.
    const QList<Signal>& signalsHeard() const { return heard; }
    int count(const QString& member) const;
    void forgetSignals() { heard.clear(); }

    // The item's Menu property, read once.
    const QString& menuPath();

private slots:
    void signalled(const QDBusMessage& message);

private:
    QDBusConnection connection;
    QString service;
    QString menuObjectPath;
    QList<Signal> heard;
};

} // namespace lumeno::testing
