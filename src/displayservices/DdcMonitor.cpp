#include "displayservices/DdcMonitor.h"

#include <cmath>

namespace lumeno::displayservices {

DdcMonitor::DdcMonitor(std::unique_ptr<DdcConnection> connection, AttachmentCheck isAttached)
    : isAttached(std::move(isAttached))
    , worker([this, connection = std::move(connection)](std::stop_token stop) mutable {
          run(stop, std::move(connection));
      })
{
}

// The worker (a jthread) is asked to stop and joined first of all members.
DdcMonitor::~DdcMonitor() = default;

void DdcMonitor::stop()
{
    worker.request_stop();
}

bool DdcMonitor::hasStopped() const
{
    std::lock_guard lock(mutex);
    return stopped;
}

bool DdcMonitor::isIdle() const
{
    return !exchanging && !pendingWrite && !probeRequested && !checkRequested;
}

void DdcMonitor::requestProbe()
{
    if (!probeRequested && !exchanging) {
        probeRequested = true;
        work.notify_one();
    }
}

void DdcMonitor::requestCheck()
{
    if (isIdle()) {
        checkRequested = true;
        work.notify_one();
    }
}

Result<float, DdcProblem> DdcMonitor::brightness()
{
    std::lock_guard lock(mutex);
    if (state) {
        // Catches an unplugged or exchanged monitor for the next read.
        requestCheck();
        return static_cast<float>(state->current) / static_cast<float>(state->maximum);
    }
    if (state.error() != DdcProblem::probing) {
        requestProbe();
    }
    return Failure(state.error());
}

Result<void, DdcProblem> DdcMonitor::setBrightness(float value)
{
    std::lock_guard lock(mutex);
    if (!state) {
        return Failure(state.error());
    }
    DdcReading& reading = state.value();
    reading.current = static_cast<std::uint16_t>(std::lround(value * static_cast<float>(reading.maximum)));
    pendingWrite = reading.current;
    work.notify_one();
    return {};
}

bool DdcMonitor::waitUntilIdle(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(mutex);
    return idle.wait_until(lock, deadline, [this] { return isIdle(); });
}

void DdcMonitor::run(std::stop_token stop, std::unique_ptr<DdcConnection> connection)
{
    std::unique_lock lock(mutex);
    while (true) {
        if (isIdle()) {
            idle.notify_all();
        }
        if (!work.wait(lock, stop, [this] { return pendingWrite || probeRequested || checkRequested; })) {
            break; // stop requested
        }
        exchanging = true;
        checkRequested = false;
        lock.unlock();
        const bool attached = isAttached();
        lock.lock();
        if (!attached) {
            // Nothing to say to a monitor that is not there; the next read
            // asks for a probe, which looks again.
            state = Failure(DdcProblem::disconnected);
            pendingWrite.reset();
            probeRequested = false;
        } else if (pendingWrite) {
            const std::uint16_t value = *pendingWrite;
            pendingWrite.reset();
            lock.unlock();
            const Result<void, DdcProblem> written = connection->write(value);
            lock.lock();
            if (!written) {
                // Later values would meet the same silence; the next read
                // asks for a probe instead.
                state = Failure(written.error());
                pendingWrite.reset();
            }
        } else if (probeRequested) {
            probeRequested = false;
            lock.unlock();
            Result<DdcReading, DdcProblem> probed = connection->read();
            lock.lock();
            state = std::move(probed);
        }
        exchanging = false;
    }
    lock.unlock();
    // The handle is closed on the thread that used it.
    connection.reset();
    lock.lock();
    exchanging = false;
    probeRequested = false;
    checkRequested = false;
    pendingWrite.reset();
    stopped = true;
    idle.notify_all();
}

} // namespace lumeno::displayservices
