#pragma once

#include "common/Result.h"
#include "displayservices/DdcConnection.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace lumeno::displayservices {

// An external monitor as the key path sees it: a brightness that is always
// at hand, and writes that never wait for the monitor.
//
// DDC/CI is slow by law (50 ms after every write, a second to detect), while
// the program reads every display on every key press. So reads come from a
// value kept here — probed when the monitor is opened, replaced by every
// accepted write — and one worker per monitor does the talking: it sends
// only the newest value, so a held key never builds a backlog. A monitor
// whose last exchange failed reads as failed until a probe, asked for by
// the next read, finds it answering again.
//
// Even sysfs stays off the key path (a file read after an idle moment costs
// more than everything else together): the worker asks `isAttached` before
// every exchange, and a read of an idle monitor asks the worker to look.
class DdcMonitor {
public:
    // Whether the connector still has the monitor this one was made for.
    using AttachmentCheck = std::function<bool()>;

    // Starts the worker, which probes the monitor straight away.
    DdcMonitor(std::unique_ptr<DdcConnection> connection, AttachmentCheck isAttached);
    ~DdcMonitor();
    DdcMonitor(const DdcMonitor&) = delete;
    DdcMonitor& operator=(const DdcMonitor&) = delete;

    // The kept value (0 to 1), or why the monitor cannot be used.
    Result<float, DdcProblem> brightness();
    // Accepts `value` (0 to 1) for the worker when the monitor is usable.
    Result<void, DdcProblem> setBrightness(float value);

    // Asks the worker to stop after the exchange in progress, without
    // waiting for it; hasStopped tells when destroying will not block.
    void stop();
    bool hasStopped() const;

    // For lumeno-displays and tests: blocks until the worker has nothing
    // left to do, or until `deadline`. Not for the key path.
    bool waitUntilIdle(std::chrono::steady_clock::time_point deadline) const;

private:
    void run(std::stop_token stop, std::unique_ptr<DdcConnection> connection);
    bool isIdle() const;
    void requestProbe();
    void requestCheck();

    mutable std::mutex mutex;
    std::condition_variable_any work;
    mutable std::condition_variable idle;
    // The value served to reads, or why there is none. A failure drops the
    // value: only a probe that reads the monitor afresh brings one back.
    Result<DdcReading, DdcProblem> state = Failure(DdcProblem::probing);
    std::optional<std::uint16_t> pendingWrite; // only ever the newest value
    bool probeRequested = true;
    bool checkRequested = false;
    bool exchanging = false;
    const AttachmentCheck isAttached;
    bool stopped = false;
    std::jthread worker; // last, so that it starts after and stops before the fields it uses
};

} // namespace lumeno::displayservices
