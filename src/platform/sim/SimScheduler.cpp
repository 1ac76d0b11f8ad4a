/*
 * Runs the simulated world's work on one thread under a virtual clock. Work from post() waits in a
 * locked inbox until drainPosted() moves it into the time-ordered map, which scheduleAt() fills
 * directly; serial queues keep their own tasks and register here by pointer. runPending() loops
 * over these sources until nothing is due, and the advance functions alternate it with single
 * steps of the clock. Only the inbox is locked, so other threads may hand work over but must leave
 * the maps and queues alone.
 */
#include "platform/sim/SimScheduler.h"

#include "platform/shared/ThreadSerialQueue.h"

#include <algorithm>

namespace lumeno::sim {

SimScheduler::SimScheduler() : mainThread(std::this_thread::get_id()) {}

SimScheduler::~SimScheduler()
{
    dropPendingWork();
}

void SimScheduler::dropPendingWork()
{
    // Dropping a task can destroy a queue (which detaches itself) or queue
    // more work from a destructor, so take everything out first and repeat
    // until nothing is left.
    for (;;) {
        std::vector<std::function<void()>> dropped;
        for (SimSerialQueue* queue : queues) {
            for (auto& task : queue->tasks) {
                dropped.push_back(std::move(task));
            }
            queue->tasks.clear();
        }
        for (auto& [key, work] : scheduled) {
            dropped.push_back(std::move(work));
        }
        scheduled.clear();
        dueOf.clear();
        {
            std::lock_guard lock(postedMutex);
            for (auto& work : posted) {
                dropped.push_back(std::move(work));
            }
            posted.clear();
        }
        // The tasks die when this vector leaves scope, with the lock released and the containers
        // already emptied, so their destructors may call post(), cancel() or detach().
        if (dropped.empty()) {
            return;
        }
    }
}

SimScheduler::TaskID SimScheduler::scheduleAt(platform::Duration due, std::function<void()> work)
{
    const TaskID id = nextID++;
    // A past time is raised to now: with the clock at 10, work due at 7 is stored at 10 and runs
    // after items already waiting there, whose ids are lower.
    due = std::max(due, currentTime);
    scheduled.emplace(Key{due, id}, std::move(work));
    dueOf.emplace(id, due);
    return id;
}

void SimScheduler::cancel(TaskID id)
{
    // An id that has run or was cancelled is no longer here, so cancelling it again does nothing.
    auto found = dueOf.find(id);
    if (found == dueOf.end()) {
        return;
    }
    scheduled.erase(Key{found->second, id});
    dueOf.erase(found);
}

void SimScheduler::post(std::function<void()> work)
{
    {
        std::lock_guard lock(postedMutex);
        posted.push_back(std::move(work));
    }
    postedArrived.notify_all();
}

bool SimScheduler::drainPosted()
{
    std::deque<std::function<void()>> arrived;
    {
        std::lock_guard lock(postedMutex);
        // Swapping keeps the lock short; arrival order survives because each item gets a higher id
        // below.
        arrived.swap(posted);
    }
    for (auto& work : arrived) {
        scheduleAt(currentTime, std::move(work));
    }
    return !arrived.empty();
}

bool SimScheduler::runSerialQueues()
{
    if (serialQueuesPaused) {
        return false;
    }
    bool ran = false;
    // By index, from the start after every task: a task may create or
    // destroy queues (its own included).
    for (std::size_t index = 0; index < queues.size();) {
        if (queues[index]->runNext()) {
            ran = true;
            index = 0;
        } else {
            ++index;
        }
    }
    return ran;
}

bool SimScheduler::runOneDue(platform::Duration limit)
{
    if (scheduled.empty() || scheduled.begin()->first.due > limit) {
        return false;
    }
    // The item leaves both maps before it runs, so its work may schedule more or cancel its own
    // id; the node keeps the function alive during the call.
    auto node = scheduled.extract(scheduled.begin());
    dueOf.erase(node.key().id);
    currentTime = std::max(currentTime, node.key().due);
    node.mapped()();
    return true;
}

std::size_t SimScheduler::runPending()
{
    std::size_t count = 0;
    for (;;) {
        drainPosted();
        if (runSerialQueues()) {
            ++count;
            continue;
        }
        if (runOneDue(currentTime)) {
            ++count;
            continue;
        }
        // Another thread may have posted since the drain above, so the loop ends only after this
        // second look finds nothing.
        if (!drainPosted()) {
            return count;
        }
    }
}

std::size_t SimScheduler::advance(platform::Duration delta)
{
    return advanceTo(currentTime + delta);
}

std::size_t SimScheduler::advanceTo(platform::Duration time)
{
    std::size_t count = runPending();
    // From 0 to 7 with items at 5 and 9, this runs the first at 5, then whatever it queued for
    // that instant; the clock ends at 7 and the other item stays.
    while (runOneDue(time)) {
        ++count;
        count += runPending();
    }
    currentTime = std::max(currentTime, time);
    return count;
}

std::optional<std::size_t> SimScheduler::advanceWithin(platform::Duration delta, std::size_t mostItems)
{
    const platform::Duration time = currentTime + delta;
    std::size_t count = runPending();
    while (true) {
        // Checked between instants only. With a limit of 3, a delta of 10 and a timer firing every
        // 1 from time 0, the firings at 1, 2 and 3 run, the next is due at 4, and the result is
        // absent with the clock at 3.
        if (count >= mostItems) {
            drainPosted();
            if (!scheduled.empty() && scheduled.begin()->first.due <= time) {
                return std::nullopt;
            }
            break;
        }
        if (!runOneDue(time)) {
            break;
        }
        ++count;
        count += runPending();
    }
    currentTime = std::max(currentTime, time);
    return count;
}

std::optional<platform::Duration> SimScheduler::nextDueTime()
{
    drainPosted();
    if (scheduled.empty()) {
        return std::nullopt;
    }
    return scheduled.begin()->first.due;
}

std::size_t SimScheduler::pendingCount()
{
    drainPosted();
    std::size_t count = scheduled.size();
    for (const SimSerialQueue* queue : queues) {
        count += queue->pendingCount();
    }
    return count;
}

bool SimScheduler::waitForPosted(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(postedMutex);
    // The condition is tested before waiting, so work already posted returns true at once. Nothing
    // is taken out; runPending() still has to run it.
    return postedArrived.wait_for(lock, timeout, [this] { return !posted.empty(); });
}

bool SimScheduler::isMainThread() const
{
    // Worker threads stop at the first test and never read runningQueue.
    return std::this_thread::get_id() == mainThread && runningQueue == nullptr;
}

void SimScheduler::attach(SimSerialQueue* queue)
{
    queues.push_back(queue);
}

void SimScheduler::detach(SimSerialQueue* queue)
{
    std::erase(queues, queue);
}

void SimMainQueue::async(std::function<void()> work)
{
    scheduler.post(std::move(work));
}

void SimMainQueue::asyncAfter(platform::Duration delay, std::shared_ptr<platform::WorkItem> item)
{
    // Bypasses the inbox and its lock, so unlike async() this belongs on the main thread. The
    // lambda shares ownership of the item until it runs or is dropped.
    scheduler.scheduleAt(scheduler.now() + delay, [item = std::move(item)] { item->perform(); });
}

SimSerialQueue::SimSerialQueue(SimScheduler& scheduler, std::string label, platform::QualityOfService qos)
    : scheduler(scheduler), queueLabel(std::move(label)), qos(qos)
{
    scheduler.attach(this);
}

SimSerialQueue::~SimSerialQueue()
{
    scheduler.detach(this);
}

void SimSerialQueue::async(std::function<void()> task)
{
    tasks.push_back(std::move(task));
}

bool SimSerialQueue::runNext()
{
    if (tasks.empty()) {
        return false;
    }
    auto task = std::move(tasks.front());
    tasks.pop_front();
    const SimSerialQueue* outer = std::exchange(scheduler.runningQueue, this);
    // The task may hold the last reference to this queue's owner; keep what
    // runNext touches afterwards off `this`.
    SimScheduler& owner = scheduler;
    task();
    // Destroys the captures while the queue still counts as running, so their destructors also see
    // isMainThread() as false.
    task = nullptr;
    owner.runningQueue = outer;
    return true;
}

std::unique_ptr<platform::SerialQueue> SimDispatch::makeSerialQueue(std::string label, platform::QualityOfService qos)
{
    // Copies the label before either branch below moves it.
    created.push_back({label, qos});
    if (threaded) {
        return std::make_unique<platform::ThreadSerialQueue>(std::move(label), qos, orphans);
    }
    return std::make_unique<SimSerialQueue>(scheduler, std::move(label), qos);
}

} // namespace lumeno::sim
