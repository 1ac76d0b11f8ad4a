#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace lumeno::testing {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    // Look again at least this often even when no event arrives: a condition
    // may depend on another process (a file it writes, a name it owns).
    constexpr std::chrono::milliseconds poll(10);
    QDeadlineTimer timer(deadline);
    while (!condition()) {
        if (timer.hasExpired()) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(poll, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace lumeno::testing
