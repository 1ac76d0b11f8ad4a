#pragma once

#include "platform/Processes.h"
#include "platform/linux/desktop/ActivationRequest.h"
#include "platform/linux/desktop/ApplicationActions.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumeno::platform {

class ApplicationBusObject;
class SessionConnection;

// This process as the one Lumeno of the session: it owns the application
// identifier as a name on the session bus and answers
// org.freedesktop.Application on the identifier's object path, so that a
// second launch (or the desktop's launcher) reaches it there.
class SingleInstance {
public:
    enum class Claim {
        primary,        // the name is ours
        alreadyRunning, // another process owns it
        unavailable,    // no session bus, or the bus refused
    };

    SingleInstance(QDBusConnection bus, std::string identifier);
    // Gives the name and the object back.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Asks the bus for the name, never queueing behind another owner, so
    // that of two launches at once exactly one wins. Waits for the bus
    // daemon's answer: it runs once, before the event loop starts, when
    // Lumeno has nothing else to serve.
    Claim claim();
    Claim lastClaim() const { return result; }

    // Claims the name again on each new connection of `session` (its bus
    // came back), and tells onReclaimed how that went: another Lumeno may
    // have started and taken the name while the bus was away.
    void follow(const SessionConnection& session);
    std::function<void(Claim)> onReclaimed = [](Claim) {};

    // Who runs `identifier`, as the bus sees it: this process while it owns
    // the name. The running instance is the only one Lumeno asks about.
    std::vector<ProcessID> runningInstances(const std::string& identifier) const;

    ApplicationActions& actions() { return actionTable; }
    void setOnActivate(std::function<void(const ActivationRequest&)> handler);

    // "/org/lumeno/Lumeno" for "org.lumeno.Lumeno" (freedesktop's Desktop
    // Entry rule for D-Bus activatable applications).
    static QString objectPath(const std::string& identifier);

private:
    void release();
    void moveTo(QDBusConnection fresh);

    QDBusConnection bus;
    std::string identifier;
    ApplicationActions actionTable;
    std::unique_ptr<ApplicationBusObject> object;
    bool objectRegistered = false;
    Claim result = Claim::unavailable;
    // Ends the following of the session bus with this instance.
    QObject following;
};

} // namespace lumeno::platform
