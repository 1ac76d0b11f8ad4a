#include "platform/WorkItem.h"

#include <utility>

namespace lumeno::platform {

WorkItem::WorkItem(std::function<void()> body) : body(std::move(body)) {}

void WorkItem::perform()
{
    if (cancelled || !body) {
        return;
    }
    auto once = std::exchange(body, nullptr);
    once();
}

void WorkItem::cancel()
{
    cancelled = true;
    body = nullptr;
    // Taken out first: the handler may drop the scheduler's record of the
    // item, which clears the handler it is running from.
    if (auto handler = std::exchange(onCancel, nullptr)) {
        handler();
    }
}

} // namespace lumeno::platform
