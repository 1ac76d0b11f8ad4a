#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QObject>

#include <string>

class QDBusPendingCallWatcher;

namespace lumeno::platform {

class SessionConnection;

class UrlOpener;

// Shows a file selected in the user's file manager
// (org.freedesktop.FileManager1, which Nautilus, Dolphin, Thunar, Nemo and
// Caja offer); without one, its folder is opened instead.
class FileRevealer final : public QObject {
public:
    FileRevealer(QDBusConnection sessionBus, UrlOpener& opener, Logger logger);

    void reveal(const std::string& path);

    // Asks over each new connection of `session` from then on.
    void follow(const SessionConnection& session);

private:
    void openFolder(const QString& path);

    QDBusConnection bus;
    UrlOpener& opener;
    Logger logger;
};

} // namespace lumeno::platform
