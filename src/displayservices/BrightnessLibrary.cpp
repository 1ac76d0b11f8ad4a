#include "displayservices/BrightnessLibrary.h"

#include "displayservices/BacklightChooser.h"
#include "displayservices/ConnectorScanner.h"
#include "displayservices/DdcBusLocator.h"
#include "displayservices/DdcutilConnection.h"

#include <algorithm>
#include <cmath>

namespace lumeno::displayservices {

namespace {

BrightnessStatus statusFor(DdcProblem problem)
{
    switch (problem) {
    case DdcProblem::probing:
        return BrightnessStatus::notReady;
    case DdcProblem::libraryMissing:
        return BrightnessStatus::libraryMissing;
    case DdcProblem::badValue:
        return BrightnessStatus::unreadable;
    case DdcProblem::disconnected:
        return BrightnessStatus::unknownDisplay;
    case DdcProblem::noDevice:
    case DdcProblem::noPermission:
    case DdcProblem::noAnswer:
        break;
    }
    return BrightnessStatus::noAnswer;
}

// Why a monitor cannot be used, for a fault that lasts; absent for a state
// that is no fault (yet).
std::optional<std::string> faultOf(DdcProblem problem, const std::optional<unsigned>& bus)
{
    const std::string device = bus ? "/dev/i2c-" + std::to_string(*bus) : "its I2C device";
    switch (problem) {
    case DdcProblem::probing:
    case DdcProblem::disconnected:
        break;
    case DdcProblem::libraryMissing:
        return "libddcutil cannot be loaded";
    case DdcProblem::noDevice:
        return "no " + device;
    case DdcProblem::noPermission:
        return "no permission for " + device;
    case DdcProblem::noAnswer:
        return "the monitor does not answer DDC/CI";
    case DdcProblem::badValue:
        return "the monitor reports no usable brightness";
    }
    return std::nullopt;
}

} // namespace

BrightnessLibrary::BrightnessLibrary(const DisplaySettings& settings, ProblemLog log)
    : root(settings.sysfsRoot), log(log), faults(std::move(log)), ddcutil(settings.ddcLibrary)
{
}

BrightnessLibrary::~BrightnessLibrary()
{
    // Monitors stop (and join) before the loader they use goes away.
    displays.clear();
    retiredMonitors.clear();
}

BrightnessLibrary::Display BrightnessLibrary::makeDisplay(DrmConnector connector)
{
    Display display;
    if (connector.kind == ConnectorKind::internal) {
        if (std::optional<BacklightDevice> device = BacklightChooser(root).choose(connector)) {
            display.backlight.emplace(root, std::move(*device), logind);
        }
    } else {
        display.bus = DdcBusLocator(root).busFor(connector);
        if (display.bus || connector.edid) {
            // Runs on the monitor's worker; `root` outlives every monitor.
            auto isAttached = [this, folder = connector.folder, edid = connector.edid] {
                if (root.readText(folder, "status").valueOr("") != "connected") {
                    return false;
                }
                const auto bytes = root.readBytes(folder, "edid", Edid::maximumSize);
                return (bytes ? Edid::parse(*bytes) : std::nullopt) == edid;
            };
            display.monitor = std::make_unique<DdcMonitor>(
                std::make_unique<DdcutilConnection>(ddcutil.library(), DdcTarget{display.bus, connector.edid}),
                std::move(isAttached));
        }
    }
    display.connector = std::move(connector);
    return display;
}

void BrightnessLibrary::retire(Display& display)
{
    if (display.backlight) {
        faults.forget(display.backlight->device().name);
    }
    faults.forget(display.connector.directoryName());
    if (display.monitor) {
        display.monitor->stop();
        retiredMonitors.push_back(std::move(display.monitor));
    }
}

void BrightnessLibrary::releaseStoppedMonitors()
{
    std::erase_if(retiredMonitors, [](const std::unique_ptr<DdcMonitor>& monitor) { return monitor->hasStopped(); });
}

std::optional<std::vector<DrmConnector>> BrightnessLibrary::rescan()
{
    std::optional<std::vector<DrmConnector>> active = ConnectorScanner(root).activeConnectors();
    if (!active) {
        return active; // keep what is known; the per-call checks still catch a vanished display
    }
    for (auto it = displays.begin(); it != displays.end();) {
        auto same = std::find_if(active->begin(), active->end(),
                                 [&](const DrmConnector& c) { return c.id == it->first; });
        // Another monitor on the same connector is a new monitor to probe.
        if (same == active->end() || same->edid != it->second.connector.edid) {
            retire(it->second);
            it = displays.erase(it);
        } else {
            ++it;
        }
    }
    for (const DrmConnector& connector : *active) {
        if (!displays.contains(connector.id)) {
            displays.emplace(connector.id, makeDisplay(connector));
        }
    }
    return active;
}

bool BrightnessLibrary::isStillAttached(const Display& display, Purpose purpose) const
{
    // A backlight's own files answer a read truthfully even after its panel
    // went away. A write must not go to a display that is gone, so one small
    // read first makes sure it is still connected. (A monitor's worker does
    // its own checking, away from the caller.)
    if (purpose == Purpose::read || display.monitor) {
        return true;
    }
    return root.readText(display.connector.folder, "status").valueOr("") == "connected";
}

BrightnessLibrary::Display* BrightnessLibrary::find(platform::DisplayID id, Purpose purpose)
{
    releaseStoppedMonitors();
    auto it = displays.find(id);
    if (it != displays.end() && isStillAttached(it->second, purpose)) {
        return &it->second;
    }
    rescan();
    it = displays.find(id);
    if (it == displays.end() || !isStillAttached(it->second, purpose)) {
        return nullptr;
    }
    return &it->second;
}

BrightnessStatus BrightnessLibrary::monitorStatus(DdcProblem problem)
{
    // The monitor's worker found its connector empty or with another
    // monitor: a rescan drops or replaces it.
    if (problem == DdcProblem::disconnected) {
        rescan();
    }
    return statusFor(problem);
}

Result<float, BrightnessStatus> BrightnessLibrary::readLocked(Display& display)
{
    if (display.backlight) {
        const std::string& name = display.backlight->device().name;
        const Result<float, BacklightFailure> read = display.backlight->brightness();
        if (!read) {
            faults.failed(name, FaultKind::read, read.error().reason);
            return Failure(read.error().status);
        }
        faults.worked(name, FaultKind::read);
        return read.value();
    }
    if (display.monitor) {
        const Result<float, DdcProblem> read = display.monitor->brightness();
        const std::string name = display.connector.directoryName();
        if (read) {
            faults.worked(name, FaultKind::read);
            return read.value();
        }
        if (std::optional<std::string> fault = faultOf(read.error(), display.bus)) {
            faults.failed(name, FaultKind::read, *fault);
        }
        return Failure(monitorStatus(read.error()));
    }
    return Failure(BrightnessStatus::noControl);
}

BrightnessStatus BrightnessLibrary::brightness(platform::DisplayID id, float& value)
{
    std::lock_guard lock(mutex);
    Display* display = find(id, Purpose::read);
    if (!display) {
        return BrightnessStatus::unknownDisplay;
    }
    const Result<float, BrightnessStatus> read = readLocked(*display);
    if (!read) {
        return read.error();
    }
    value = read.value();
    return BrightnessStatus::success;
}

BrightnessStatus BrightnessLibrary::setBrightness(platform::DisplayID id, float value)
{
    if (!(value >= 0.0f && value <= 1.0f)) {
        return BrightnessStatus::invalidValue;
    }
    std::lock_guard lock(mutex);
    const auto known = displays.find(id);
    const std::string name = known != displays.end() ? known->second.connector.directoryName() : std::string();
    Display* display = find(id, Purpose::write);
    if (!display) {
        // The caller read it moments ago (a held key while the panel is
        // unplugged); said once, as the rescan forgets the display.
        if (!name.empty() && log) {
            log("display " + name + " went away before its brightness was set; nothing was written");
        }
        return BrightnessStatus::unknownDisplay;
    }
    if (display->backlight) {
        const std::string& name = display->backlight->device().name;
        const Result<void, BacklightFailure> written = display->backlight->setBrightness(value);
        if (!written) {
            faults.failed(name, FaultKind::write, written.error().reason);
            return written.error().status;
        }
        faults.worked(name, FaultKind::write);
        return BrightnessStatus::success;
    }
    if (display->monitor) {
        const Result<void, DdcProblem> accepted = display->monitor->setBrightness(value);
        return accepted ? BrightnessStatus::success : monitorStatus(accepted.error());
    }
    return BrightnessStatus::noControl;
}

std::optional<std::vector<DrmConnector>> BrightnessLibrary::refresh()
{
    std::lock_guard lock(mutex);
    releaseStoppedMonitors();
    return rescan();
}

bool BrightnessLibrary::waitUntilSettled(std::chrono::steady_clock::time_point deadline)
{
    std::lock_guard lock(mutex);
    return std::all_of(displays.begin(), displays.end(), [deadline](const auto& entry) {
        return !entry.second.monitor || entry.second.monitor->waitUntilIdle(deadline);
    });
}

std::vector<std::string> BrightnessLibrary::lastingFaults()
{
    std::lock_guard lock(mutex);
    return faults.lasting();
}

std::optional<DisplayInspection> BrightnessLibrary::inspect(platform::DisplayID id)
{
    std::lock_guard lock(mutex);
    Display* display = find(id, Purpose::write);
    if (!display) {
        return std::nullopt;
    }
    DisplayInspection inspection;
    inspection.connector = display->connector;
    inspection.bus = display->bus;
    if (display->backlight) {
        inspection.kind = ControlKind::backlight;
        inspection.backlight = display->backlight->device().name;
        inspection.logindFailure = display->backlight->logindFailure();
    } else if (display->monitor) {
        inspection.kind = ControlKind::ddc;
    }
    // A monitor is asked itself: its reason says more than the status
    // (no device, no permission, no answer all read as noAnswer).
    if (display->monitor) {
        const Result<float, DdcProblem> read = display->monitor->brightness();
        if (!read) {
            inspection.ddcProblem = read.error();
            inspection.status = statusFor(read.error());
            return inspection;
        }
        inspection.brightness = read.value();
    } else {
        const Result<float, BrightnessStatus> read = readLocked(*display);
        if (!read) {
            inspection.status = read.error();
            return inspection;
        }
        inspection.brightness = read.value();
    }
    inspection.status = BrightnessStatus::success;
    return inspection;
}

} // namespace lumeno::displayservices
