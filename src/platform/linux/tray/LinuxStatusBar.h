#pragma once

#include "platform/linux/tray/BundledIcons.h"
#include "platform/Logging.h"
#include "platform/StatusBar.h"

#include <QDBusConnection>

namespace lumeno::platform {

class Bundle;
class SessionConnection;

// Makes status items that panels show over StatusNotifierItem on the given
// session-bus connection.
class LinuxStatusBar final : public StatusBar {
public:
    // `bundle` and `logSink` must outlive the status bar and its items.
    // `labelGuide` is the widest percentage as the items' labels write it.
    LinuxStatusBar(QDBusConnection sessionBus, const Bundle& bundle, LogSink& logSink,
                   QString labelGuide = QStringLiteral("100%"));

    std::unique_ptr<StatusItem> makeStatusItem(double length) override;

    // Items made from now on move to each new connection of `session`,
    // which must outlive them.
    void follow(const SessionConnection& session) { moves = &session; }

private:
    QDBusConnection connection;
    const SessionConnection* moves = nullptr;
    BundledIcons icons;
    Logger logger;
    QString identifier;
    QString labelGuide;
    int itemsMade = 0;
};

} // namespace lumeno::platform
