#include "platform/linux/desktop/QtTimer.h"

#include <QTimer>

#include <chrono>

namespace lumeno::platform {

QtTimer::QtTimer(Duration interval, Duration tolerance, std::function<void()> tick)
    : tick(std::move(tick)), timer(std::make_unique<QTimer>())
{
    timer->setInterval(std::chrono::ceil<std::chrono::milliseconds>(interval));
    timer->setTimerType(tolerance > Duration::zero() ? Qt::CoarseTimer : Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this] { fire(); });
}

QtTimer::~QtTimer() = default;

void QtTimer::addToMainRunLoop()
{
    // QTimer::start() counts the first interval from now, as a run loop does.
    if (timer && !timer->isActive()) {
        timer->start();
    }
}

void QtTimer::invalidate()
{
    timer.reset();
    tick = nullptr;
}

bool QtTimer::isCoarse() const
{
    return timer && timer->timerType() == Qt::CoarseTimer;
}

void QtTimer::fire()
{
    // The tick may invalidate or destroy this timer; a copy keeps what runs
    // alive, and nothing here touches `this` afterwards.
    auto run = tick;
    if (run) {
        run();
    }
}

} // namespace lumeno::platform
