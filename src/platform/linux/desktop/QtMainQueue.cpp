#include "platform/linux/desktop/QtMainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <chrono>

namespace lumeno::platform {

QtMainQueue::QtMainQueue() : mainThread(std::this_thread::get_id()), receiver(std::make_unique<QObject>()) {}

QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::async(std::function<void()> work)
{
    // Posting an event is thread-safe, and events posted to one receiver are
    // delivered in the order they were posted.
    QMetaObject::invokeMethod(
        receiver.get(), [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

void QtMainQueue::asyncAfter(Duration delay, std::shared_ptr<WorkItem> item)
{
    requireMainThread(*this, "QtMainQueue::asyncAfter");
    if (item->isCancelled()) {
        return;
    }
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // Lumeno's delays are debounces and retries; sub-millisecond rounding is
    // irrelevant to them, but a lost microsecond must not make them early.
    // Nor may the timer: Qt's default (coarse) timers fire up to 5% early.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(std::chrono::ceil<std::chrono::milliseconds>(delay));
    QTimer* raw = timer.get();
    auto entry = delayed.emplace(delayed.end(), item, std::move(timer));
    item->setCancellationHandler([this, entry] { delayed.erase(entry); });
    QObject::connect(raw, &QTimer::timeout, receiver.get(), [this, entry] { fire(entry); });
    raw->start();
}

bool QtMainQueue::isMainThread() const
{
    return std::this_thread::get_id() == mainThread;
}

void QtMainQueue::dropPendingWork()
{
    // Removing a posted call destroys the function it carries.
    QCoreApplication::removePostedEvents(receiver.get(), QEvent::MetaCall);
    delayed.clear();
}

void QtMainQueue::fire(std::list<Delayed>::iterator entry)
{
    std::shared_ptr<WorkItem> item = entry->item;
    // Destroys the timer that is emitting right now; Qt allows that, and
    // nothing below touches it.
    delayed.erase(entry);
    item->perform();
}

QtMainQueue::Delayed::Delayed(std::shared_ptr<WorkItem> item, std::unique_ptr<QTimer> timer)
    : item(std::move(item)), timer(std::move(timer))
{
}

QtMainQueue::Delayed::~Delayed()
{
    item->setCancellationHandler(nullptr);
}

} // namespace lumeno::platform
