#pragma once

#include "platform/linux/tray/LinuxImages.h"
#include "platform/linux/tray/LinuxMenus.h"
#include "platform/linux/tray/LinuxStatusBar.h"
#include "PanelHost.h"
#include "PrivateBus.h"
#include "StagedBundle.h"
#include "StandInWatcher.h"
#include "WaitUntil.h"
#include "platform/sim/SimLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace lumeno::testing {

// A private session bus with a stand-in panel on it (watcher and host on one
// connection, as Plasma has them) and the Linux tray facilities on Lumeno's
// own connection.
class TrayFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.running()); }

    void startWatcher() { watcher = std::make_unique<StandInWatcher>(panelBus); }
    void stopWatcher() { watcher.reset(); }

    // Waits until the watcher holds an item, then talks to it as a panel
    // (`panel`). Use under ASSERT_NO_FATAL_FAILURE.
    void connectPanel()
    {
        ASSERT_TRUE(waitUntil([this] { return watcher && !watcher->registrations().isEmpty(); }))
            << "the status item never registered with the watcher";
        panel = std::make_unique<PanelHost>(panelBus, watcher->registrations().back().service);
    }

    // Whether some log line contains `text`.
    bool logged(const std::string& text) const { return timesLogged(text) > 0; }

    // How many log lines contain `text`.
    int timesLogged(const std::string& text) const
    {
        int times = 0;
        for (const auto& line : log.lines()) {
            times += line.message.find(text) != std::string::npos ? 1 : 0;
        }
        return times;
    }

    PrivateBus bus;
    QDBusConnection lumenoBus = bus.connect(QStringLiteral("lumeno"));
    QDBusConnection panelBus = bus.connect(QStringLiteral("panel"));
    StagedBundle bundle;
    sim::SimLog log;
    platform::LinuxStatusBar statusBar{lumenoBus, bundle, log};
    platform::LinuxMenus menus;
    platform::LinuxImages images;
    std::unique_ptr<StandInWatcher> watcher;
    std::unique_ptr<PanelHost> panel;
};

} // namespace lumeno::testing
