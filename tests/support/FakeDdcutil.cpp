// A stand-in for libddcutil with the same C interface (its own header gives
// the signatures), so that the display-services library's real loading and
// calling path runs against monitors the tests define.

#include "displayservices/Permanent.h"

#include "FakeDdcutilControl.h"

#include <ddcutil_c_api.h>
#include <ddcutil_status_codes.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// One simulated display and its settings. current and maximum are 16-bit quantities on the C
// interface, where they travel as two bytes each.
struct Monitor {
    int bus = 0;
    std::optional<std::array<std::uint8_t, 128>> edid;
    int current = 0;
    int maximum = 0;
    int behaviour = fakeDdcAnswers;
    // Compared with writes, which counts successes only: with 2 here, two writes pass, and from
    // then on writes stays at 2 and each further one fails. A negative value turns the limit off.
    int failWritesAfter = -1;
    int writeDurationUs = 0;
    int writes = 0;
    // True from a write's arrival until it passes the gate. With the gate open the mutex is not
    // released in between, so other threads see it true only for a write that really waits.
    bool writeHeld = false;
};

// A search key in which one of the two fields is set, depending on the function that created it.
struct Identifier {
    std::optional<int> bus;
    std::optional<std::array<std::uint8_t, 128>> edid;
};

// Keeps the bus number rather than a Monitor pointer, so each use looks the monitor up again and
// finds null if the bus has none.
struct Handle {
    int bus = 0;
};

// All state shared between the test's side and the library's side, guarded by mutex. The single
// condition variable serves waiters with different predicates, which is why changes are announced
// with notify_all and not notify_one.
struct World {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, std::unique_ptr<Monitor>> monitors; // by bus; stable addresses serve as display refs
    // Detection runs on the first display lookup and is then skipped until a reset clears this.
    bool detected = false;
    bool holdDetection = false;
    bool holdWrites = false;
    bool detectionStarted = false;
    int detections = 0;
    int runningDetections = 0;
    int mostConcurrentDetections = 0;
    int unsilencedCalls = 0;
    // What was handed out through the C interface, owned here.
    std::map<const void*, std::unique_ptr<Identifier>> identifiers;
    std::map<const void*, std::unique_ptr<Handle>> handles;
};

// Monitors for a process the test starts (lumeno-displays), which cannot be
// told through the functions below: LUMENO_FAKE_DDC_MONITORS holds
// "bus:current:maximum:behaviour" items separated by commas, behaviour
// being answers, refuses, no-permission or absent.
void addMonitorsFromEnvironment(World& world)
{
    const char* text = std::getenv("LUMENO_FAKE_DDC_MONITORS");
    if (!text) {
        return;
    }
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        Monitor monitor;
        char behaviour[32] = {};
        // All four fields must parse or the item is skipped. "5:40:100:refuses" gives bus 5,
        // current 40, maximum 100; "5:40:100" yields three fields and is dropped. The width 31
        // leaves room for the terminator in behaviour.
        if (std::sscanf(item.c_str(), "%d:%d:%d:%31s", &monitor.bus, &monitor.current, &monitor.maximum, behaviour) != 4) {
            continue;
        }
        const std::map<std::string, int> behaviours{{"answers", fakeDdcAnswers},
                                                    {"refuses", fakeDdcRefuses},
                                                    {"no-permission", fakeDdcNoPermission},
                                                    {"absent", fakeDdcAbsent}};
        auto known = behaviours.find(behaviour);
        // An unknown word makes the monitor absent, so a misspelt behaviour shows up as a display
        // that is not found.
        monitor.behaviour = known == behaviours.end() ? fakeDdcAbsent : known->second;
        // A later item for the same bus replaces the earlier one.
        world.monitors[monitor.bus] = std::make_unique<Monitor>(monitor);
    }
}

World& world()
{
    // Never destroyed, like a real device library's state: at exit a caller
    // may still wait inside a held exchange, and destroying the condition
    // variable under it would wait for that caller for ever.
    static lumeno::displayservices::Permanent<World> instance;
    // Runs once, on the first call, and passes the instance directly because calling world() here
    // would re-enter this initialisation. A reset therefore removes these monitors for good; the
    // variable is not read again.
    [[maybe_unused]] static const bool populated = (addMonitorsFromEnvironment(instance.get()), true);
    return instance.get();
}

thread_local bool outputSilenced = false;
thread_local bool errorsSilenced = false;

// The real library talks on stdout and stderr unless told not to.
void chatter(const char* what)
{
    // Both streams must be off in the calling thread. This takes the mutex, which is not
    // recursive, so callers must call chatter before they lock it themselves.
    if (!outputSilenced || !errorsSilenced) {
        std::lock_guard lock(world().mutex);
        ++world().unsilencedCalls;
        std::fprintf(stderr, "fake libddcutil: %s\n", what);
    }
}

// The caller must hold the mutex, and the result is null for an unknown or closed handle as well
// as for a bus without a monitor.
Monitor* monitorOnHandle(DDCA_Display_Handle handle)
{
    auto found = world().handles.find(handle);
    if (found == world().handles.end()) {
        return nullptr;
    }
    auto monitor = world().monitors.find(found->second->bus);
    return monitor == world().monitors.end() ? nullptr : monitor->second.get();
}

// The caller must hold the mutex; null means no monitor was added on that bus.
Monitor* monitorOn(int bus)
{
    auto found = world().monitors.find(bus);
    return found == world().monitors.end() ? nullptr : found->second.get();
}

// Releases the lock while waiting and returns the predicate's last result, so a condition that
// already holds returns at once. The int functions below pass it on as 1 or 0.
bool waitFor(std::unique_lock<std::mutex>& lock, int timeoutMs, auto predicate)
{
    return world().changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), predicate);
}

} // namespace

extern "C" {

// ---- the test's side

void fake_ddc_reset(void)
{
    // The silence flags are per thread and outside World, so a reset leaves them as they are.
    std::lock_guard lock(world().mutex);
    World& w = world();
    w.monitors.clear();
    w.detected = false;
    w.holdDetection = false;
    w.holdWrites = false;
    w.detectionStarted = false;
    w.detections = 0;
    w.runningDetections = 0;
    w.mostConcurrentDetections = 0;
    w.unsilencedCalls = 0;
    w.identifiers.clear();
    w.handles.clear();
    w.changed.notify_all();
}

void fake_ddc_add_monitor(int bus, const std::uint8_t* edid128, int current, int maximum)
{
    std::lock_guard lock(world().mutex);
    auto monitor = std::make_unique<Monitor>();
    monitor->bus = bus;
    // Exactly 128 bytes are read. A null pointer leaves the EDID unset, and such a monitor can be
    // found by bus number only, since an EDID search always carries a value to compare.
    if (edid128) {
        monitor->edid.emplace();
        std::copy(edid128, edid128 + 128, monitor->edid->begin());
    }
    monitor->current = current;
    monitor->maximum = maximum;
    // Adding a bus again replaces its monitor, so the write count and behaviour start afresh.
    world().monitors[bus] = std::move(monitor);
}

void fake_ddc_set_behaviour(int bus, int behaviour)
{
    std::lock_guard lock(world().mutex);
    // A bus without a monitor is ignored, so the setting must come after the monitor was added.
    if (Monitor* monitor = monitorOn(bus)) {
        monitor->behaviour = behaviour;
    }
}

void fake_ddc_fail_writes_after(int bus, int count)
{
    std::lock_guard lock(world().mutex);
    if (Monitor* monitor = monitorOn(bus)) {
        monitor->failWritesAfter = count;
    }
}

void fake_ddc_set_write_duration_us(int bus, int microseconds)
{
    std::lock_guard lock(world().mutex);
    if (Monitor* monitor = monitorOn(bus)) {
        monitor->writeDurationUs = microseconds;
    }
}

void fake_ddc_hold_detection(int hold)
{
    std::lock_guard lock(world().mutex);
    world().holdDetection = hold != 0;
    world().changed.notify_all();
}

void fake_ddc_hold_writes(int hold)
{
    std::lock_guard lock(world().mutex);
    world().holdWrites = hold != 0;
    world().changed.notify_all();
}

int fake_ddc_wait_for_held_write(int bus, int timeoutMs)
{
    std::unique_lock lock(world().mutex);
    // The bus number is captured and looked up at each wake-up, so the wait may begin before the
    // monitor exists.
    return waitFor(lock, timeoutMs, [bus] {
        Monitor* monitor = monitorOn(bus);
        return monitor && monitor->writeHeld;
    });
}

int fake_ddc_wait_for_writes(int bus, int count, int timeoutMs)
{
    std::unique_lock lock(world().mutex);
    // Counts successful writes since the monitor was added, not since this call, and is satisfied
    // by more than count as well.
    return waitFor(lock, timeoutMs, [bus, count] {
        Monitor* monitor = monitorOn(bus);
        return monitor && monitor->writes >= count;
    });
}

int fake_ddc_wait_for_value(int bus, int value, int timeoutMs)
{
    std::unique_lock lock(world().mutex);
    // Needs the exact value at a moment when this thread holds the lock, so a value that is
    // quickly overwritten can be missed.
    return waitFor(lock, timeoutMs, [bus, value] {
        Monitor* monitor = monitorOn(bus);
        return monitor && monitor->current == value;
    });
}

int fake_ddc_wait_for_detection_started(int timeoutMs)
{
    std::unique_lock lock(world().mutex);
    // Stays true after detection has ended, so this also succeeds when called late.
    return waitFor(lock, timeoutMs, [] { return world().detectionStarted; });
}

int fake_ddc_write_count(int bus)
{
    std::lock_guard lock(world().mutex);
    Monitor* monitor = monitorOn(bus);
    // -1 tells a missing monitor from one that has received no successful write.
    return monitor ? monitor->writes : -1;
}

int fake_ddc_value(int bus)
{
    std::lock_guard lock(world().mutex);
    Monitor* monitor = monitorOn(bus);
    return monitor ? monitor->current : -1;
}

int fake_ddc_detections(void)
{
    std::lock_guard lock(world().mutex);
    return world().detections;
}

int fake_ddc_most_concurrent_detections(void)
{
    std::lock_guard lock(world().mutex);
    return world().mostConcurrentDetections;
}

int fake_ddc_open_handles(void)
{
    std::lock_guard lock(world().mutex);
    // Handles leave the map when closed, so a number above zero after the caller has finished
    // means some were not closed.
    return static_cast<int>(world().handles.size());
}

int fake_ddc_unsilenced_calls(void)
{
    std::lock_guard lock(world().mutex);
    return world().unsilencedCalls;
}

// ---- libddcutil's side

void ddca_set_fout(FILE* fout)
{
    // A null stream means silence, and only for the thread that makes the call; every worker
    // thread has to do this itself.
    outputSilenced = fout == nullptr;
}

void ddca_set_ferr(FILE* ferr)
{
    errorsSilenced = ferr == nullptr;
}

DDCA_Status ddca_create_busno_display_identifier(int busno, DDCA_Display_Identifier* did_loc)
{
    std::lock_guard lock(world().mutex);
    auto identifier = std::make_unique<Identifier>(Identifier{busno, std::nullopt});
    *did_loc = identifier.get();
    // std::move is only a cast here, so get() still yields the key; ownership passes when the
    // assignment runs. The map then keeps the object alive until it is freed or a reset.
    world().identifiers[identifier.get()] = std::move(identifier);
    return DDCRC_OK;
}

DDCA_Status ddca_create_edid_display_identifier(const uint8_t* edid, DDCA_Display_Identifier* did_loc)
{
    if (!edid) {
        return DDCRC_ARG;
    }
    std::lock_guard lock(world().mutex);
    auto identifier = std::make_unique<Identifier>();
    identifier->edid.emplace();
    std::copy(edid, edid + 128, identifier->edid->begin());
    *did_loc = identifier.get();
    world().identifiers[identifier.get()] = std::move(identifier);
    return DDCRC_OK;
}

DDCA_Status ddca_free_display_identifier(DDCA_Display_Identifier did)
{
    std::lock_guard lock(world().mutex);
    // Freeing null succeeds, while an unknown pointer or a second free of the same one gives
    // DDCRC_ARG.
    return world().identifiers.erase(did) == 1 || !did ? DDCRC_OK : DDCRC_ARG;
}

DDCA_Status ddca_get_display_ref(DDCA_Display_Identifier did, DDCA_Display_Ref* dref_loc)
{
    chatter("get display ref");
    std::unique_lock lock(world().mutex);
    World& w = world();
    // The wait below releases the mutex, so a second caller can enter while detected is still
    // false. With detection held, two such callers bring runningDetections to 2, and
    // mostConcurrentDetections records that the callers did not serialise their lookups.
    if (!w.detected) {
        ++w.detections;
        ++w.runningDetections;
        w.mostConcurrentDetections = std::max(w.mostConcurrentDetections, w.runningDetections);
        w.detectionStarted = true;
        w.changed.notify_all();
        w.changed.wait(lock, [&w] { return !w.holdDetection; });
        --w.runningDetections;
        w.detected = true;
    }
    // Looked up after the gate, because the maps may have changed while the lock was released.
    auto known = w.identifiers.find(did);
    if (known == w.identifiers.end()) {
        return DDCRC_ARG;
    }
    const Identifier* identifier = known->second.get();
    // The map is ordered by bus, so among monitors with equal EDIDs the lowest usable bus wins. An
    // absent one is passed over and the search goes on, but one without permission ends it with
    // -EACCES.
    for (auto& [bus, monitor] : w.monitors) {
        const bool matches = identifier->bus ? *identifier->bus == bus : monitor->edid == identifier->edid;
        if (matches && monitor->behaviour != fakeDdcAbsent && monitor->behaviour != fakeDdcNoPermission) {
            *dref_loc = monitor.get();
            return DDCRC_OK;
        }
        if (matches && monitor->behaviour == fakeDdcNoPermission) {
            return -EACCES;
        }
    }
    return DDCRC_INVALID_DISPLAY;
}

DDCA_Status ddca_open_display2(DDCA_Display_Ref ddca_dref, bool, DDCA_Display_Handle* ddca_dh_loc)
{
    chatter("open display");
    std::lock_guard lock(world().mutex);
    // The reference is a Monitor's address from ddca_get_display_ref, so that monitor must still
    // exist here. Behaviour is not consulted, which lets a refusing monitor open and fail only at
    // the requests that follow.
    auto handle = std::make_unique<Handle>(Handle{static_cast<Monitor*>(ddca_dref)->bus});
    *ddca_dh_loc = handle.get();
    world().handles[handle.get()] = std::move(handle);
    return DDCRC_OK;
}

DDCA_Status ddca_close_display(DDCA_Display_Handle ddca_dh)
{
    std::lock_guard lock(world().mutex);
    return world().handles.erase(ddca_dh) == 1 || !ddca_dh ? DDCRC_OK : DDCRC_ARG;
}

DDCA_Status ddca_get_non_table_vcp_value(DDCA_Display_Handle ddca_dh, DDCA_Vcp_Feature_Code feature_code,
                                         DDCA_Non_Table_Vcp_Value* valrec)
{
    chatter("get vcp value");
    std::lock_guard lock(world().mutex);
    Monitor* monitor = monitorOnHandle(ddca_dh);
    // Behaviour is read at each request, so a change by the test also affects handles that are
    // already open. It is checked before the feature code, so a refusing monitor answers
    // DDCRC_RETRIES whatever the code.
    if (!monitor || monitor->behaviour != fakeDdcAnswers) {
        return DDCRC_RETRIES;
    }
    if (feature_code != 0x10) {
        return DDCRC_REPORTED_UNSUPPORTED;
    }
    // Each value is split into a high and a low byte: a maximum of 300 is 0x012C, giving mh 1 and
    // ml 44.
    valrec->mh = static_cast<std::uint8_t>(monitor->maximum >> 8);
    valrec->ml = static_cast<std::uint8_t>(monitor->maximum & 0xFF);
    valrec->sh = static_cast<std::uint8_t>(monitor->current >> 8);
    valrec->sl = static_cast<std::uint8_t>(monitor->current & 0xFF);
    return DDCRC_OK;
}

DDCA_Status ddca_set_non_table_vcp_value(DDCA_Display_Handle ddca_dh, DDCA_Vcp_Feature_Code feature_code,
                                         uint8_t hi_byte, uint8_t lo_byte)
{
    chatter("set vcp value");
    std::unique_lock lock(world().mutex);
    World& w = world();
    Monitor* monitor = monitorOnHandle(ddca_dh);
    if (!monitor || feature_code != 0x10) {
        return DDCRC_ARG;
    }
    // Announced before waiting at the gate, so that fake_ddc_wait_for_held_write can wake up and
    // see this write.
    monitor->writeHeld = true;
    w.changed.notify_all();
    w.changed.wait(lock, [&w] { return !w.holdWrites; });
    monitor->writeHeld = false;
    if (monitor->writeDurationUs > 0) {
        // The benchmark's monitors take as long as real ones.
        const auto duration = std::chrono::microseconds(monitor->writeDurationUs);
        // The sleep happens without the mutex, so writes to several monitors overlap and the
        // test's queries are not blocked meanwhile.
        lock.unlock();
        std::this_thread::sleep_for(duration);
        lock.lock();
    }
    // Evaluated after the gate and the sleep, so a test can hold a write, change the behaviour and
    // then release it to see it fail. A failed write alters neither value nor count.
    const bool fails = monitor->behaviour != fakeDdcAnswers ||
                       (monitor->failWritesAfter >= 0 && monitor->writes >= monitor->failWritesAfter);
    if (fails) {
        w.changed.notify_all();
        return DDCRC_RETRIES;
    }
    // Joins the bytes again: 1 and 44 give 300. The value is stored without comparing it to
    // maximum.
    monitor->current = (hi_byte << 8) | lo_byte;
    ++monitor->writes;
    w.changed.notify_all();
    return DDCRC_OK;
}

} // extern "C"
