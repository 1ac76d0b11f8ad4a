#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

namespace lumeno::platform {

// KDE Plasma's on-screen display: the pop-up plasmashell shows when Plasma's
// own brightness keys change the level (powerdevil asks it the same way).
class PlasmaOsd {
public:
    // The name plasmashell owns; it serves the display at /org/kde/osdService.
    static constexpr QLatin1StringView service{"org.kde.plasmashell"};

    PlasmaOsd(QDBusConnection sessionBus, Logger logger);
    ~PlasmaOsd();
    PlasmaOsd(const PlasmaOsd&) = delete;
    PlasmaOsd& operator=(const PlasmaOsd&) = delete;

    // Plasma hides the pop-up by itself a moment later.
    void showBrightness(int percent);
    // Calls over `sessionBus` from now on.
    void useBus(QDBusConnection sessionBus) { bus = std::move(sessionBus); }

private:
    QDBusConnection bus;
    Logger logger;
    bool reportedFailure = false;
    // Owns the replies still awaited, so that none outlives this object.
    std::unique_ptr<QObject> context;
};

} // namespace lumeno::platform
