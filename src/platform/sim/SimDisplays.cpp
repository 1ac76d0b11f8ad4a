/*
 * Keeps the simulated monitors behind one mutex and answers the program's list, read and write
 * calls from them. The setters change what those calls will find, including whether they fail.
 * Each call settles its result under the lock and then reports an event to the observer with the
 * lock released. Connecting and disconnecting likewise change the list first and then run the
 * reconfiguration callbacks unlocked, so observers and callbacks may call back into this object.
 */
#include "platform/sim/SimDisplays.h"

#include <algorithm>

namespace lumeno::sim {

namespace {
constexpr platform::Status failure = 1001;
} // namespace

// The caller holds the mutex and keeps it while using the pointer: connect and disconnect can move
// the elements of the vector.
SimDisplays::Display* SimDisplays::find(platform::DisplayID id)
{
    auto found = std::find_if(active.begin(), active.end(), [id](const Display& d) { return d.id == id; });
    return found == active.end() ? nullptr : &*found;
}

void SimDisplays::connect(Display display)
{
    {
        std::lock_guard lock(mutex);
        // A display whose id is already active is left as it is, and no callback runs.
        if (find(display.id)) {
            return;
        }
        active.push_back(display);
    }
    // Outside the lock, because a callback that lists the displays takes the same non-recursive
    // mutex and would deadlock.
    notify(display.id);
}

void SimDisplays::disconnect(platform::DisplayID id)
{
    {
        std::lock_guard lock(mutex);
        std::erase_if(active, [id](const Display& d) { return d.id == id; });
    }
    // Runs even when the id was not active.
    notify(id);
}

void SimDisplays::reconfigure(platform::DisplayID id)
{
    notify(id);
}

void SimDisplays::setIoObserver(std::function<void(const IoEvent&)> observer)
{
    std::lock_guard lock(mutex);
    ioObserver = std::move(observer);
}

void SimDisplays::report(const IoEvent& event)
{
    // Works on a copy, so the observer runs unlocked and may even replace itself through
    // setIoObserver.
    std::function<void(const IoEvent&)> observer;
    {
        std::lock_guard lock(mutex);
        observer = ioObserver;
    }
    if (observer) {
        observer(event);
    }
}

void SimDisplays::deliverReconfiguration(platform::DisplayID id, bool beginConfiguration)
{
    callbacks.deliver(id, beginConfiguration);
}

void SimDisplays::notify(platform::DisplayID id)
{
    // Begin comes before end, and both arrive after the list has changed.
    deliverReconfiguration(id, true);
    deliverReconfiguration(id, false);
}

void SimDisplays::setMainDisplay(platform::DisplayID id)
{
    std::lock_guard lock(mutex);
    // Not checked against the active displays, so the main id can name one that is not connected.
    mainID = id;
}

void SimDisplays::setBrightness(platform::DisplayID id, float value)
{
    std::lock_guard lock(mutex);
    if (Display* d = find(id)) {
        // Changes the world directly: unlike writeBrightness it ignores writable, counts no write
        // and reports no event.
        d->brightness = value;
    }
}

void SimDisplays::setReadable(platform::DisplayID id, bool readable)
{
    std::lock_guard lock(mutex);
    if (Display* d = find(id)) {
        d->readable = readable;
    }
}

void SimDisplays::setFault(platform::DisplayID id, std::string fault)
{
    std::lock_guard lock(mutex);
    if (Display* d = find(id)) {
        d->fault = std::move(fault);
    }
}

std::string SimDisplays::faults() const
{
    std::lock_guard lock(mutex);
    std::string text;
    for (const Display& d : active) {
        // A fault stays hidden while its display is readable. Two unreadable displays with faults
        // "A" and "B" give "A", a newline, then "B".
        if (!d.readable && !d.fault.empty()) {
            text += (text.empty() ? "" : "\n") + d.fault;
        }
    }
    return text;
}

void SimDisplays::setWritable(platform::DisplayID id, bool writable)
{
    std::lock_guard lock(mutex);
    if (Display* d = find(id)) {
        d->writable = writable;
    }
}

void SimDisplays::setListError(bool failing)
{
    std::lock_guard lock(mutex);
    listFails = failing;
}

void SimDisplays::setRegistrationFails(bool failing)
{
    std::lock_guard lock(mutex);
    registrationFails = failing;
}

std::optional<SimDisplays::Display> SimDisplays::display(platform::DisplayID id) const
{
    std::lock_guard lock(mutex);
    auto found = std::find_if(active.begin(), active.end(), [id](const Display& d) { return d.id == id; });
    if (found == active.end()) {
        return std::nullopt;
    }
    return *found;
}

std::vector<SimDisplays::Display> SimDisplays::displays() const
{
    std::lock_guard lock(mutex);
    return active;
}

std::size_t SimDisplays::reconfigurationCallbackCount() const
{
    return callbacks.size();
}

platform::Status SimDisplays::readBrightness(platform::DisplayID id, float& value)
{
    // Starts as failed and turns ok only on a successful read; otherwise the caller's value is
    // left untouched.
    IoEvent event{IoEvent::Kind::read, false, id};
    {
        std::lock_guard lock(mutex);
        if (Display* d = find(id)) {
            // Counted before the readable check, so failed attempts show up too; an unknown id has
            // nothing to count on.
            ++d->reads;
            if (d->readable) {
                value = d->brightness;
                event.ok = true;
                event.value = value;
            }
        }
    }
    report(event);
    return event.ok ? platform::statusSuccess : failure;
}

platform::Status SimDisplays::writeBrightness(platform::DisplayID id, float value)
{
    // Carries the requested value even when the write is refused.
    IoEvent event{IoEvent::Kind::write, false, id, value};
    {
        std::lock_guard lock(mutex);
        Display* d = find(id);
        if (d && d->writable) {
            d->brightness = value;
            ++d->writes;
            event.ok = true;
        }
    }
    report(event);
    return event.ok ? platform::statusSuccess : failure;
}

platform::Status SimDisplays::activeDisplayList(std::span<platform::DisplayID> ids, std::uint32_t& count)
{
    std::optional<IoEvent> event;
    platform::Status status = platform::statusSuccess;
    {
        std::lock_guard lock(mutex);
        if (listFails) {
            // The caller's count keeps its old value on this path.
            event = IoEvent{IoEvent::Kind::list, false};
            status = failure;
        } else if (ids.empty()) {
            // An empty span asks only for the count. A fill should follow unless there are no
            // displays, so just the zero case is reported here.
            count = static_cast<std::uint32_t>(active.size());
            if (count == 0) {
                event = IoEvent{IoEvent::Kind::list, true};
            }
        } else {
            // With three displays and room for two, the first two ids are handed out and count
            // becomes 2.
            const std::size_t filled = std::min(ids.size(), active.size());
            event = IoEvent{IoEvent::Kind::list, true};
            for (std::size_t i = 0; i < filled; ++i) {
                ids[i] = active[i].id;
                event->ids.push_back(active[i].id);
            }
            count = static_cast<std::uint32_t>(filled);
        }
    }
    if (event) {
        report(*event);
    }
    return status;
}

platform::DisplayID SimDisplays::mainDisplayID()
{
    std::lock_guard lock(mutex);
    return mainID;
}

platform::Status SimDisplays::registerReconfigurationCallback(platform::DisplayReconfigurationCallback callback,
                                                              void* userInfo)
{
    {
        std::lock_guard lock(mutex);
        // The lock covers only this flag and is released before the callback list is touched.
        if (registrationFails) {
            return failure;
        }
    }
    return callbacks.add(callback, userInfo) ? platform::statusSuccess : failure;
}

platform::Status SimDisplays::removeReconfigurationCallback(platform::DisplayReconfigurationCallback callback,
                                                            void* userInfo)
{
    return callbacks.remove(callback, userInfo) ? platform::statusSuccess : failure;
}

} // namespace lumeno::sim
