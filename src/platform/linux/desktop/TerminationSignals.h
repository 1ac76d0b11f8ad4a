#pragma once

#include <QSocketNotifier>

#include <csignal>
#include <functional>
#include <memory>

namespace lumeno::platform {

// Turns SIGTERM and SIGINT into a call on the main thread (onSignal), so that
// they end Lumeno through the same path as its Quit item. The handler only
// writes the signal's number into a pipe (async-signal-safe); the loop reads
// it. A second signal of the same kind gets the default action, so a Lumeno
// stuck on its way out can still be stopped.
//
// At most one may exist at a time: a signal handler can only reach
// process-wide state.
class TerminationSignals {
public:
    // Absent when the pipe cannot be made or another instance is installed.
    static std::unique_ptr<TerminationSignals> install();

    // Only install() has one of these to give.
    class Pipe {
        friend class TerminationSignals;
        Pipe(int readEnd, int writeEnd) : readEnd(readEnd), writeEnd(writeEnd) {}
        int readEnd;
        int writeEnd;
    };
    explicit TerminationSignals(Pipe pipe);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    std::function<void(int signal)> onSignal = [](int) {};

private:
    void drain();

    int readEnd;
    int writeEnd;
    struct sigaction previousTerm {};
    struct sigaction previousInt {};
    QSocketNotifier notifier;
};

} // namespace lumeno::platform
