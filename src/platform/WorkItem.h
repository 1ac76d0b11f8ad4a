#pragma once

#include <functional>
#include <memory>

namespace lumeno::platform {

// A unit of main-queue work that can be cancelled until it starts.
// Owned through std::shared_ptr: the scheduler keeps one reference until the
// item is due, the code that may cancel it keeps another.
// Confined to the main thread, like everything that schedules it.
class WorkItem {
public:
    explicit WorkItem(std::function<void()> body);

    static std::shared_ptr<WorkItem> make(std::function<void()> body)
    {
        return std::make_shared<WorkItem>(std::move(body));
    }

    // Runs the body unless the item was cancelled. The body is released after
    // it ran, so whatever it captured does not outlive its single use.
    void perform();
    // Cancels the item and tells whoever scheduled it, so that what it kept
    // for the item (a timer, say) goes at once.
    void cancel();
    // Set by the scheduler holding the item; runs once, on cancel(). An
    // empty function removes it.
    void setCancellationHandler(std::function<void()> handler) { onCancel = std::move(handler); }
    bool isCancelled() const { return cancelled; }
    // Neither run nor cancelled yet.
    bool isPending() const { return !cancelled && static_cast<bool>(body); }

private:
    std::function<void()> body;
    std::function<void()> onCancel;
    bool cancelled = false;
};

} // namespace lumeno::platform
