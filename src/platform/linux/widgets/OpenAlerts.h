#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>

namespace lumeno::platform {

// The alerts on screen, by what they say. A modal alert runs its own event
// loop, in which a queued menu click (a panel may send a thousand in one
// go) would otherwise open the same question again on top of it.
class OpenAlerts {
public:
    // Marks the alert `identity` as shown in `window` while it lives.
    class Showing {
    public:
        Showing(OpenAlerts& alerts, std::string identity, QWidget& window);
        ~Showing();
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        OpenAlerts& alerts;
        std::string identity;
    };

    // The window showing `identity`, or null when none does.
    QWidget* find(const std::string& identity) const;

private:
    std::map<std::string, QPointer<QWidget>, std::less<>> windows;
};

} // namespace lumeno::platform
