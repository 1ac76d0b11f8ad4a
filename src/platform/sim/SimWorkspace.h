/*
 * A workspace for the simulated world, seen from two sides. The program registers observers and
 * asks for URLs, applications and files to be opened, while a test or simulator posts
 * notifications, sets the answers and reads back what was asked. Nothing is really opened:
 * requests end up in lists that only grow.
 */
#pragma once

#include "platform/Workspace.h"
#include "platform/sim/SimOutwardAction.h"

#include <map>
#include <string>
#include <vector>

namespace lumeno::sim {

class SimWorkspace final : public platform::Workspace {
public:
    // Delivers a notification to its observers now, in registration order.
    void post(platform::WorkspaceNotification name);

    // Decides what openURL answers from now on; it answers true until told otherwise.
    void setOpenURLSucceeds(bool value) { openURLSucceeds = value; }
    // Sets what urlForApplication finds for this identifier; nullopt makes it find nothing.
    void setApplication(const std::string& bundleIdentifier, std::optional<std::string> location);

    // Hears every URL opened (with the answer), application opened and file
    // revealed, as it happens.
    SimOutwardActionObserver onOutwardAction = [](const SimOutwardAction&) {};

    // Includes URLs whose opening was answered with false.
    const std::vector<std::string>& openedURLs() const { return urls; }
    const std::vector<std::string>& openedApplications() const { return applications; }
    const std::vector<std::string>& revealedFiles() const { return revealed; }
    std::size_t observerCount() const { return observers.size(); }
    std::size_t observerCount(platform::WorkspaceNotification name) const;

    platform::ObserverToken addObserver(platform::WorkspaceNotification name, std::function<void()> handler) override;
    void removeObserver(platform::ObserverToken token) override;
    bool openURL(const std::string& url) override;
    std::optional<std::string> urlForApplication(const std::string& bundleIdentifier) override;
    void openApplication(const std::string& location) override;
    void revealInFileManager(const std::string& path) override;

private:
    struct Observer {
        platform::WorkspaceNotification name;
        std::function<void()> handler;
    };

    std::map<std::uint64_t, Observer> observers; // ordered by token: registration order
    // Starts at 1, so no observer ever gets token 0.
    std::uint64_t nextToken = 1;
    bool openURLSucceeds = true;
    std::map<std::string, std::string> knownApplications;
    std::vector<std::string> urls;
    std::vector<std::string> applications;
    std::vector<std::string> revealed;
};

} // namespace lumeno::sim
