/*
 * Carries SIGTERM and SIGINT out of signal context through a pipe: forwardSignal writes the
 * number, the notifier sees the read end become readable, and drain() hands each byte to onSignal.
 * The handler finds the pipe through the process-wide signalPipe, which install() claims before
 * the constructor sets the handlers.
 */
#include "platform/linux/desktop/TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lumeno::platform {

namespace {

// The write end of the pipe, for the handler. -1 while nothing is installed.
std::atomic<int> signalPipe{-1};

void forwardSignal(int signal)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const int fd = signalPipe.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a pending request: dropping this one loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

std::unique_ptr<TerminationSignals> TerminationSignals::install()
{
    int ends[2];
    // Non-blocking matters at both ends: the handler must not wait on a full pipe, and drain()
    // relies on read() failing once the pipe is empty.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return nullptr;
    }
    int expected = -1;
    // The exchange succeeds only while the slot holds -1, so a second instance cannot redirect the
    // first one's signals.
    if (!signalPipe.compare_exchange_strong(expected, ends[1])) {
        ::close(ends[0]);
        ::close(ends[1]);
        return nullptr;
    }
    return std::make_unique<TerminationSignals>(Pipe{ends[0], ends[1]});
}

TerminationSignals::TerminationSignals(Pipe pipe)
    : readEnd(pipe.readEnd), writeEnd(pipe.writeEnd), notifier(pipe.readEnd, QSocketNotifier::Read)
{
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &action, &previousTerm);
    ::sigaction(SIGINT, &action, &previousInt);
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [this] { drain(); });
}

TerminationSignals::~TerminationSignals()
{
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGINT, &previousInt, nullptr);
    // Cleared only after the previous handlers are back, and before the descriptors close, so
    // forwardSignal does not pick up a closed number.
    signalPipe.store(-1);
    notifier.setEnabled(false);
    ::close(readEnd);
    ::close(writeEnd);
}

void TerminationSignals::drain()
{
    unsigned char received[16];
    for (;;) {
        const ssize_t count = ::read(readEnd, received, sizeof received);
        if (count <= 0) {
            return;
        }
        for (ssize_t i = 0; i < count; ++i) {
            onSignal(received[i]);
        }
    }
}

} // namespace lumeno::platform
