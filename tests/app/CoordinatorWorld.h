/*
 * Runs the application delegate against simulated displays, event taps, status bar and clock, so a
 * test can drive it in virtual time and look at the outcome. A test arranges the simulated state
 * first, calls launch(), then alternates key events with advance() before reading results. The
 * window queries answer null or false before launch(), but state() dereferences the app and needs
 * it.
 */
#pragma once

#include "app/AppDelegate.h"
#include "platform/sim/SimButton.h"
#include "platform/sim/SimEvent.h"
#include "platform/sim/SimPlatform.h"
#include "platform/sim/SimWindow.h"
#include "setup/SetupWindowController.h"

#include <memory>
#include <string>
#include <vector>

namespace lumeno::testing {

// The whole program on the simulated platform: the real coordinator and
// everything it owns, with the world around it at hand.
struct CoordinatorWorld {
    static constexpr std::int64_t upKey = 144;
    static constexpr std::int64_t downKey = 145;

    sim::SimPlatform sim;
    platform::Platform platform = sim.platform();
    // Declared after the simulation and the platform it is built from, so it is destroyed before
    // them.
    std::unique_ptr<AppDelegate> app;
    // Virtual time of every display-service read, per display.
    std::vector<double> syncTimes; // one entry per read of display `probe`
    platform::DisplayID probe = 1;

    CoordinatorWorld()
    {
        // The callback captures this, so the world must stay at one address. Writes and reads of
        // other displays are left out of syncTimes.
        sim.displays.setIoObserver([this](const sim::SimDisplays::IoEvent& event) {
            if (event.kind == sim::SimDisplays::IoEvent::Kind::read && event.display == probe) {
                syncTimes.push_back(seconds());
            }
        });
    }

    // Two displays at different levels, the second the main one; a returning
    // user, installed and trusted.
    void returningUserWithTwoDisplays()
    {
        sim.displays.connect({1, 0.8f});
        sim.displays.connect({2, 0.4f});
        sim.displays.setMainDisplay(2);
        sim.userDefaults.setBool("hasSeenSetup", true);
    }

    void launch()
    {
        // Displays and defaults that should count at startup must be set before this call. The
        // delegate is registered as a raw pointer, which app keeps alive.
        app = std::make_unique<AppDelegate>(platform);
        sim.application.setDelegate(app.get());
        app->applicationDidFinishLaunching();
    }

    void advance(double secondsToAdvance)
    {
        // Adding 0.5 before the truncating cast rounds a non-negative time to the nearest
        // microsecond: 0.1 becomes 100000.
        sim.scheduler.advance(platform::Duration(static_cast<std::int64_t>(secondsToAdvance * 1e6 + 0.5)));
    }
    double seconds() const { return static_cast<double>(sim.scheduler.now().count()) / 1e6; }

    sim::EventFate key(platform::EventType type, std::int64_t code)
    {
        auto event = sim::SimEvent::key(type, code);
        return sim.eventTaps.deliver(event);
    }
    sim::EventFate keyDown(std::int64_t code) { return key(platform::EventType::keyDown, code); }
    sim::EventFate keyUp(std::int64_t code) { return key(platform::EventType::keyUp, code); }

    AppDelegate::Inspection state() const { return app->inspect(); }

    sim::SimStatusItem* statusItem() const { return sim.statusBar.soleItem(); }
    // Dereferences without a check, so a status item must exist.
    sim::SimMenu& menu() const { return *statusItem()->simMenu(); }
    sim::SimWindow* window() const
    {
        SetupWindowController* controller = app ? app->currentSetupWindow() : nullptr;
        return controller ? dynamic_cast<sim::SimWindow*>(&controller->window()) : nullptr;
    }
    bool windowVisible() const { return window() && window()->isVisible(); }
    // Matches a substring of any single shown line; a hidden or absent window gives false.
    bool windowShows(const std::string& text) const
    {
        if (!windowVisible()) {
            return false;
        }
        for (const std::string& shown : window()->shownContent()) {
            if (shown.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    float brightness(platform::DisplayID id) const { return sim.displays.display(id)->brightness; }
};

} // namespace lumeno::testing
