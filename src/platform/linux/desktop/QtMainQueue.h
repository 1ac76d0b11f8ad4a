#pragma once

#include "platform/MainQueue.h"

#include <QObject>

#include <list>
#include <memory>
#include <thread>

class QTimer;

namespace lumeno::platform {

// The main queue on Qt's event loop. Work from any thread is posted to an
// object that lives on the main thread, so it runs there in the order it came.
// Construct it on the main thread, after the QApplication.
class QtMainQueue final : public MainQueue {
public:
    QtMainQueue();
    ~QtMainQueue() override;
    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;

    void async(std::function<void()> work) override;
    void asyncAfter(Duration delay, std::shared_ptr<WorkItem> item) override;
    bool isMainThread() const override;

    // Delayed items whose timers are registered with the event loop. A
    // cancelled item's timer goes as it is cancelled, so it never wakes the
    // process.
    std::size_t pendingDelayedWork() const { return delayed.size(); }

    // Discards the work still waiting, posted or delayed, without running
    // it. Whoever owns the facilities calls it before taking them down: the
    // work may hold program objects whose destructors reach into them.
    void dropPendingWork();

private:
    // An item and its timer. The item's cancellation handler points back
    // at this record, so the record unhooks it when it goes.
    struct Delayed {
        Delayed(std::shared_ptr<WorkItem> item, std::unique_ptr<QTimer> timer);
        ~Delayed();
        Delayed(const Delayed&) = delete;
        Delayed& operator=(const Delayed&) = delete;

        std::shared_ptr<WorkItem> item;
        std::unique_ptr<QTimer> timer;
    };

    void fire(std::list<Delayed>::iterator entry);

    std::thread::id mainThread;
    // Receives the posted work; destroying it discards what is still posted.
    std::unique_ptr<QObject> receiver;
    std::list<Delayed> delayed;
};

} // namespace lumeno::platform
