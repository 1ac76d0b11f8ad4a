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
}

} // namespace lumeno::platform
