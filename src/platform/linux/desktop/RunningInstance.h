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

    // Why a request did not go through, and one line that says so.
    struct CallFailure {
        enum class Reason {
            // No Lumeno owns the name (any more: it may have ended after
            // isRunning() said it ran).
            notRunning,
            noAnswer,
            // The running Lumeno answered with an error of its own.
            refused,
        };
        Reason reason;
        std::string message;
    };

    RunningInstance(QDBusConnection bus, const std::string& identifier,
                    std::chrono::milliseconds timeout = defaultTimeout);

    // Done when the running Lumeno took the request.
    Result<void, CallFailure> activate(const QVariantMap& platformData) const;
    // One of its actions without a parameter (ActivateAction); a refusal
    // carries the running Lumeno's own line on why.
    Result<void, CallFailure> performAction(const std::string& name) const;

    // Whether a Lumeno owns the name on the bus now.
    bool isRunning() const;

    // The focus tokens this process was started with (XDG_ACTIVATION_TOKEN,
    // DESKTOP_STARTUP_ID), to hand on to the running Lumeno.
    static QVariantMap platformDataFromEnvironment();

private:
    Result<void, CallFailure> answer(const std::function<QDBusPendingReply<>(ApplicationProxy&)>& call) const;

    QDBusConnection bus;
    QString service;
    QString path;
    std::chrono::milliseconds timeout;
};

} // namespace lumeno::platform
