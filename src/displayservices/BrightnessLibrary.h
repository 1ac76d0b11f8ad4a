#pragma once

#include "displayservices/Backlight.h"
#include "displayservices/BrightnessStatus.h"
#include "displayservices/DdcMonitor.h"
#include "displayservices/DdcutilLibrary.h"
#include "displayservices/DisplaySettings.h"
#include "displayservices/DrmConnector.h"
#include "displayservices/FaultReporter.h"
#include "displayservices/LogindBrightness.h"
#include "displayservices/SysfsRoot.h"

#include <chrono>
#include <functional>
#include <string>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace lumeno::displayservices {

enum class ControlKind { none, backlight, ddc };

// How one display is controlled and how it is doing, for lumeno-displays.
struct DisplayInspection {
    DrmConnector connector;
    ControlKind kind = ControlKind::none;
    std::string backlight;            // the backlight device's name
    std::optional<unsigned> bus;      // the monitor's I2C bus, when known
    DdcProblem ddcProblem = DdcProblem::none;
    BrightnessStatus status = BrightnessStatus::noControl;
    std::optional<float> brightness;
    // Why logind refused the last write to the backlight, if it did.
    std::optional<LogindFailure> logindFailure;
};

// What stands behind the library's two C functions: the displays by id,
// each with its backlight or its DDC/CI monitor. Safe to call from any
// thread; calls are served one at a time.
class BrightnessLibrary {
public:
    explicit BrightnessLibrary(const DisplaySettings& settings, ProblemLog log = {});
    ~BrightnessLibrary();
    BrightnessLibrary(const BrightnessLibrary&) = delete;
    BrightnessLibrary& operator=(const BrightnessLibrary&) = delete;

    BrightnessStatus brightness(platform::DisplayID id, float& value);
    BrightnessStatus setBrightness(platform::DisplayID id, float value);

    // For lumeno-displays: rescans now (returning the active connectors, or
    // nothing when they cannot be read), waits (bounded) for the monitors'
    // probes and writes, and describes one display.
    std::optional<std::vector<DrmConnector>> refresh();
    bool waitUntilSettled(std::chrono::steady_clock::time_point deadline);
    std::optional<DisplayInspection> inspect(platform::DisplayID id);

    // The faults that last, one line each as the log said them when they
    // started: what the program tells a person who asks why no display can
    // be controlled.
    std::vector<std::string> lastingFaults();

private:
    struct Display {
        DrmConnector connector;
        std::optional<Backlight> backlight;
        std::optional<unsigned> bus;
        std::unique_ptr<DdcMonitor> monitor;
    };

    enum class Purpose { read, write };

    // The display with this id, rescanning when it is not known (yet).
    Display* find(platform::DisplayID id, Purpose purpose);
    std::optional<std::vector<DrmConnector>> rescan();
    Display makeDisplay(DrmConnector connector);
    bool isStillAttached(const Display& display, Purpose purpose) const;
    void retire(Display& display);
    void releaseStoppedMonitors();
    BrightnessStatus readLocked(Display& display, float& value);
    BrightnessStatus monitorStatus(DdcProblem problem);

    const SysfsRoot root;
    const ProblemLog log;
    LogindBrightness logind;
    FaultReporter faults;
    DdcutilLoader ddcutil; // outlives every monitor
    std::mutex mutex;
    // Monitors whose display went away; their workers may still be finishing
    // an exchange, which a caller must not wait for.
    std::vector<std::unique_ptr<DdcMonitor>> retiredMonitors;
    std::map<platform::DisplayID, Display> displays;
};

} // namespace lumeno::displayservices
