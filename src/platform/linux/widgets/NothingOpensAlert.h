#pragma once

#include <QObject>
#include <QUrl>

namespace lumeno::platform {

class Alerts;
class Localization;

// Tells the person when nothing on this desktop could open an address, a
// folder or a settings panel Lumeno was asked to open (no browser, no file
// manager, no settings application), and shows the address or path in a
// form they can select and copy. It goes through the one alert facility, so
// that alerts keep to one behaviour everywhere.
class NothingOpensAlert final : public QObject {
public:
    // Both must outlive the alert.
    NothingOpensAlert(Alerts& alerts, const Localization& localization);

    // Shows the alert once the current event is handled: the one who tried
    // to open `address` learns of the failure first and goes on undisturbed.
    void post(const QUrl& address);

private:
    void show(const QUrl& address);

    Alerts& alerts;
    const Localization& localization;
};

} // namespace lumeno::platform
