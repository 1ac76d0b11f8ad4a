/*
 * Serves brightness reads and writes by display id, passing each to the display's backlight or to
 * its DDC/CI monitor. The table of displays is filled lazily: a lookup that misses, or a write to
 * a panel that is no longer connected, rescans the connectors and tries once more. Public calls
 * take the mutex and the private helpers rely on it being held, so a helper must not call a public
 * method. A rescan can erase entries, so a pointer or reference to a display must not be used
 * after one.
 */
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
    case DdcProblem::none:
        return BrightnessStatus::success;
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
    // A missing device, a refused permission and a silent monitor share this one status; faultOf
    // keeps them apart in words.
    return BrightnessStatus::noAnswer;
}

// Why a monitor cannot be used, for a fault that lasts; absent for a state
// that is no fault (yet).
std::optional<std::string> faultOf(DdcProblem problem, const std::optional<unsigned>& bus)
{
    const std::string device = bus ? "/dev/i2c-" + std::to_string(*bus) : "its I2C device";
    // Probing and disconnected give no text, so readLocked neither records a fault for them nor
    // clears an earlier one.
    switch (problem) {
    case DdcProblem::none:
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

// The log is copied into its member before the parameter is moved into the fault reporter; the
// members' declaration order guarantees that sequence.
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

// An internal panel gets a backlight and any other connector a DDC/CI monitor. When neither can be
// set up, the display is still returned, so that later calls answer noControl instead of
// rescanning for an unknown id.
BrightnessLibrary::Display BrightnessLibrary::makeDisplay(DrmConnector connector)
{
    Display display;
    if (connector.kind == ConnectorKind::internal) {
        if (std::optional<BacklightDevice> device = BacklightChooser(root).choose(connector)) {
            display.backlight.emplace(root, std::move(*device), logind);
        }
    } else {
        display.bus = DdcBusLocator(root).busFor(connector);
        // Either a bus or an EDID is enough to create a monitor.
        if (display.bus || connector.edid) {
            DdcTarget target{display.bus, connector.edid};
            // Runs on the monitor's worker; `root` outlives every monitor.
            auto isAttached = [this, folder = connector.folder, edid = connector.edid] {
                // Works on its own copies of the folder and EDID, because the Display may be moved
                // or erased while the worker still runs.
                if (root.readText(folder, "status") != "connected") {
                    return false;
                }
                std::optional<std::vector<std::uint8_t>> bytes = root.readBytes(folder, "edid", Edid::maximumSize);
                // Compares parsed EDIDs, so a monitor that had no valid EDID at creation still
                // matches as long as none can be parsed now.
                return (bytes ? Edid::parse(*bytes) : std::nullopt) == edid;
            };
            display.monitor = std::make_unique<DdcMonitor>(
                std::make_unique<DdcutilConnection>(ddcutil.library(), std::move(target)), std::move(isAttached));
        }
    }
    // Moved last, since the steps above still read the connector.
    display.connector = std::move(connector);
    return display;
}

// Prepares a display for removal from the table, which the caller does afterwards. Its faults are
// forgotten under both names readLocked may have used, the backlight device's and the connector's.
// A monitor is moved to retiredMonitors because destroying it here would join its worker and could
// hold up the caller.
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
    // Destroys only monitors whose worker has ended, so the join has nothing left to wait for.
    std::erase_if(retiredMonitors, [](const std::unique_ptr<DdcMonitor>& monitor) { return monitor->hasStopped(); });
}

// Brings the table in line with the active connectors: entries that are gone or changed are
// dropped first, then missing ones are created. An unchanged connector keeps its Display, so a
// rescan does not restart its monitor's probe.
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
            // erase returns the next entry, so the iterator is advanced by hand only in the other
            // branch.
            it = displays.erase(it);
        } else {
            ++it;
        }
    }
    for (const DrmConnector& connector : *active) {
        // A connector whose monitor was exchanged has just lost its entry above, so it is built
        // anew here under the same id.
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
    return root.readText(display.connector.folder, "status") == "connected";
}

// Tries the known entry first and rescans at most once per call. The returned pointer is valid
// only while the mutex is held and until the next rescan.
BrightnessLibrary::Display* BrightnessLibrary::find(platform::DisplayID id, Purpose purpose)
{
    releaseStoppedMonitors();
    auto it = displays.find(id);
    if (it != displays.end() && isStillAttached(it->second, purpose)) {
        return &it->second;
    }
    rescan();
    it = displays.find(id);
    // Checked again because a rescan that could not read the connectors leaves the old entry in
    // place.
    if (it == displays.end() || !isStillAttached(it->second, purpose)) {
        return nullptr;
    }
    return &it->second;
}

// Callers use this as their last step, since the rescan may erase the very display they hold. The
// current call still returns unknownDisplay; a replacement monitor is found by the next one.
BrightnessStatus BrightnessLibrary::monitorStatus(DdcProblem problem)
{
    // The monitor's worker found its connector empty or with another
    // monitor: a rescan drops or replaces it.
    if (problem == DdcProblem::disconnected) {
        rescan();
    }
    return statusFor(problem);
}

// Needs the mutex held by the caller. For a backlight, the value is written only on success.
BrightnessStatus BrightnessLibrary::readLocked(Display& display, float& value)
{
    if (display.backlight) {
        const std::string& name = display.backlight->device().name;
        const Result<float, BacklightFailure> read = display.backlight->brightness();
        if (!read) {
            faults.failed(name, FaultKind::read, read.error().reason);
            return read.error().status;
        }
        faults.worked(name, FaultKind::read);
        value = read.value();
        return BrightnessStatus::success;
    }
    if (display.monitor) {
        const DdcProblem problem = display.monitor->brightness(value);
        const std::string name = display.connector.directoryName();
        if (problem == DdcProblem::none) {
            faults.worked(name, FaultKind::read);
        } else if (std::optional<std::string> fault = faultOf(problem, display.bus)) {
            faults.failed(name, FaultKind::read, *fault);
        }
        return monitorStatus(problem);
    }
    return BrightnessStatus::noControl;
}

BrightnessStatus BrightnessLibrary::brightness(platform::DisplayID id, float& value)
{
    std::lock_guard lock(mutex);
    Display* display = find(id, Purpose::read);
    if (!display) {
        return BrightnessStatus::unknownDisplay;
    }
    return readLocked(*display, value);
}

BrightnessStatus BrightnessLibrary::setBrightness(platform::DisplayID id, float value)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is rejected
    // too. Checking before the lock means a bad value never causes a rescan.
    if (!(value >= 0.0f && value <= 1.0f)) {
        return BrightnessStatus::invalidValue;
    }
    std::lock_guard lock(mutex);
    const auto known = displays.find(id);
    // Copied before find, whose rescan may erase the entry and its name with it. It stays empty
    // for an id that was not known, and then nothing is logged.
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
        // Unlike a backlight write, this records no fault; a monitor's faults are recorded when it
        // is read.
        return monitorStatus(display->monitor->setBrightness(value));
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
    // The deadline is a point in time shared by all monitors, so several slow ones do not add up
    // their waits. It stops at the first monitor that is not idle in time. The mutex stays locked
    // meanwhile, so other calls wait as well. Displays without a monitor count as settled, and
    // retired monitors are not waited for.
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
    // Nothing is written here; the write purpose makes find confirm that a backlight's panel is
    // still connected.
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
    float value = 0.0f;
    // The monitor is asked directly because readLocked would return only the status, while the
    // inspection also keeps the exact problem. This path records no fault and does not rescan.
    if (display->monitor) {
        inspection.ddcProblem = display->monitor->brightness(value);
        inspection.status = statusFor(inspection.ddcProblem);
    } else {
        inspection.status = readLocked(*display, value);
    }
    // Without success the brightness stays absent, so the initial 0.0 cannot pass for a reading.
    if (inspection.status == BrightnessStatus::success) {
        inspection.brightness = value;
    }
    return inspection;
}

} // namespace lumeno::displayservices
