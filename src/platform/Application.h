#pragma once

namespace lumeno::platform {

// The running application as the rest of the system sees it.
class Application {
public:
    virtual ~Application() = default;

    // Brings the application to the front (systems from major version 14 on).
    virtual void activate() = 0;
    // The older way of doing the same.
    virtual void activateIgnoringOtherApps(bool ignoringOtherApps) = 0;
    virtual int osMajorVersion() const = 0;
    // Asks the application to quit: it winds down and its event loop returns.
    virtual void terminate() = 0;
};

} // namespace lumeno::platform
