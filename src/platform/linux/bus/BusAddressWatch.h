#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace lumeno::platform {

// Gives a bus that went away its chances to come back at its D-Bus address,
// with as few wake-ups as the address allows: a socket file is waited for
// through its folder (inotify), and tried again on a timer only while the
// file is there but nothing answers on it (a socket left behind, or one that
// systemd holds while it restarts the daemon); any other address (an
// abstract socket, TCP) is tried on a timer that backs off from one second
// to half a minute.
class BusAddressWatch final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds firstRetry{1000};
    static constexpr std::chrono::milliseconds longestRetry{30000};

    // `attempt` tries to reach the bus and answers whether it did; it is
    // called on the main thread, never again once it succeeded.
    BusAddressWatch(const QString& address, std::function<bool()> attempt);

    // Tries at once, and keeps trying as the address allows until one
    // attempt succeeds.
    void start();
    void stop();
    bool watching() const { return active; }

    // The socket file of a `unix:path=` address (the first of a list),
    // absent for every other kind of address.
    static std::optional<QString> socketPath(const QString& address);

private:
    void tryNow();
    void retryLater();
    bool watchFolder();

    std::optional<QString> socket;
    std::function<bool()> attempt;
    QFileSystemWatcher folderWatch;
    QTimer retry;
    std::chrono::milliseconds nextRetry = firstRetry;
    bool active = false;
};

} // namespace lumeno::platform
