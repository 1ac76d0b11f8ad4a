#pragma once

#include "common/Result.h"

#include <QDBusConnection>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <string>

// Generated from the application object's interface description.
class ApplicationProxy;

namespace lumeno::platform {

// The Lumeno that already runs in this session, as a second launch reaches
// it over the session bus to bring it forward, and a command to have it act.
//
// The call waits for the answer: the command has nothing else to do, and
// the timeout bounds a Lumeno that never answers.
class RunningInstance {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{5000};

    RunningInstance(QDBusConnection bus, const std::string& identifier,
                    std::chrono::milliseconds timeout = defaultTimeout);

    // Done when the running Lumeno took the request; otherwise one line that
    // says why it did not.
    Result<void, std::string> activate(const QVariantMap& platformData) const;
    // One of its actions without a parameter (ActivateAction); done, or the
    // running Lumeno's own line on why not.
    Result<void, std::string> performAction(const std::string& name) const;

    // Whether a Lumeno owns the name on the bus now.
    bool isRunning() const;

    // The focus tokens this process was started with (XDG_ACTIVATION_TOKEN,
    // DESKTOP_STARTUP_ID), to hand on to the running Lumeno.
    static QVariantMap platformDataFromEnvironment();

private:
    Result<void, std::string> answer(const std::function<QDBusPendingReply<>(ApplicationProxy&)>& call) const;

    QDBusConnection bus;
    QString service;
    QString path;
    std::chrono::milliseconds timeout;
};

} // namespace lumeno::platform
