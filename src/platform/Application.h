#pragma once

#include <functional>

namespace lumeno::platform {

// A brightness step that someone asked for outside the event stream: the
// user ran the program again with a step command, typically from a window
// manager's key binding where no event tap can see the keys.
enum class BrightnessStepRequest { up, down };

// What the application object tells its delegate, on the main thread.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual void applicationDidFinishLaunching() = 0;
    virtual bool applicationShouldTerminateAfterLastWindowClosed() = 0;
    // The user opened the running application again. Answering false asks
    // the platform to do nothing of its own.
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) = 0;
    virtual void applicationWillTerminate() = 0;
    // One brightness step, taken as a brightness key press would be. Returns
    // at once; `taken` is called exactly once, on the main thread, when the
    // step is over: true only when a display took the new brightness (the
    // platform reports a false to whoever asked). A delegate that has no
    // displays to step answers no.
    using StepAnswer = std::function<void(bool taken)>;
    virtual void applicationShouldStepBrightness(BrightnessStepRequest, StepAnswer taken) { taken(false); }
};

enum class ActivationPolicy {
    regular,    // a window-and-dock application
    accessory,  // no dock icon, no menu bar of its own
    prohibited, // no user interface at all
};

// The running application as the rest of the system sees it.
class Application {
public:
    virtual ~Application() = default;

    // Not owned: the entry point keeps the delegate alive while the loop runs.
    virtual void setDelegate(ApplicationDelegate* delegate) = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Runs the event loop; returns only once the application stopped.
    virtual void run() = 0;
    // Ends the application: the delegate hears applicationWillTerminate, then
    // the event loop stops.
    virtual void terminate() = 0;

    // Brings the application to the front (systems from major version 14 on).
    virtual void activate() = 0;
    // The older way of doing the same.
    virtual void activateIgnoringOtherApps(bool ignoringOtherApps) = 0;
    virtual int osMajorVersion() const = 0;
};

} // namespace lumeno::platform
