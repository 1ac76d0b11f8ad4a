#pragma once

#include "platform/Updater.h"

#include <memory>

namespace lumeno {

// Lumeno looks for updates only when the user asks. This wrapper starts the
// update framework once, with every automatic behaviour switched off, and
// serves the menu's two questions.
class AppUpdater {
public:
    // Creates the framework's controller without starting it.
    explicit AppUpdater(platform::UpdateFramework& framework);

    // Switches automatic checks and downloads off and starts the updater;
    // later calls change nothing.
    void start();
    // Started, and the framework can check right now.
    bool canCheckForUpdates() const;
    // A user-initiated check, if one can be made; otherwise nothing.
    void checkForUpdates();

private:
    std::unique_ptr<platform::UpdaterController> controller;
    bool started = false;
};

} // namespace lumeno
