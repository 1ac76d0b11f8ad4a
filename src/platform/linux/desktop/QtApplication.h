#pragma once

#include "platform/Application.h"
#include "platform/linux/desktop/ActivationRequest.h"
#include "platform/linux/desktop/QuitShortcut.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace lumeno::platform {

// The application on Qt's event loop. Termination always goes through
// terminate(): the Quit menu item, SIGTERM/SIGINT (see TerminationSignals)
// and a loop stopped by someone else (the session manager's "die" at logout
// quits Qt's loop) all reach applicationWillTerminate exactly once.
class QtApplication final : public Application {
public:
    // The program takes its present-day path from major version 14 on; this
    // platform has no older behaviour to emulate.
    static constexpr int presentDayMajorVersion = 14;

    QtApplication();
    ~QtApplication() override;
    QtApplication(const QtApplication&) = delete;
    QtApplication& operator=(const QtApplication&) = delete;

    void setDelegate(ApplicationDelegate* delegate) override { this->delegate = delegate; }
    void setActivationPolicy(ActivationPolicy policy) override;
    void run() override;
    void terminate() override;
    void activate() override;
    void activateIgnoringOtherApps(bool ignoringOtherApps) override;
    int osMajorVersion() const override { return presentDayMajorVersion; }

    // The user started Lumeno again while it runs.
    void reopen(const ActivationRequest& request);
    // A brightness step asked for from outside (`lumeno step`). `answer`
    // hears, once the step is over, whether a display took it: absent
    // before the launch or once terminating.
    using StepOutcome = std::function<void(std::optional<bool> taken)>;
    void stepBrightness(BrightnessStepRequest request, StepOutcome answer);

    std::optional<ActivationPolicy> activationPolicy() const { return policy; }
    // The tokens of the latest reopen, for whoever raises a window next.
    const ActivationRequest& lastActivationRequest() const { return lastRequest; }
    bool isTerminating() const { return terminating; }

private:
    void finishLaunching();
    static void raiseOpenAlert();
    void lastWindowClosed();
    void willTerminate();

    ApplicationDelegate* delegate = nullptr;
    std::optional<ActivationPolicy> policy;
    ActivationRequest lastRequest;
    bool launched = false;
    bool reopenAfterLaunch = false;
    bool terminating = false;
    // Anchors the queued launch call and the window signal to this object's
    // lifetime.
    std::unique_ptr<QObject> context;
    // Ctrl+Q in any window ends Lumeno as Quit in its menu does.
    QuitShortcut quitShortcut{[this] { terminate(); }};
};

} // namespace lumeno::platform
