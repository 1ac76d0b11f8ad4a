#include "platform/linux/desktop/ApplicationActions.h"

namespace lumeno::platform {

void ApplicationActions::add(const std::string& name, Handler handler)
{
    addDeferred(name, [handler = std::move(handler)](const QVariantList& parameter, Answer answer) {
        answer(handler(parameter));
    });
}

void ApplicationActions::addDeferred(const std::string& name, DeferredHandler handler)
{
    handlers[name] = std::move(handler);
}

void ApplicationActions::remove(const std::string& name)
{
    handlers.erase(name);
}

bool ApplicationActions::contains(const std::string& name) const
{
    return handlers.contains(name);
}

void ApplicationActions::perform(const std::string& name, const QVariantList& parameter, Answer answer) const
{
    const auto found = handlers.find(name);
    if (found == handlers.end()) {
        answer(Failure("Lumeno has no action called \"" + name + "\"."));
        return;
    }
    found->second(parameter, std::move(answer));
}

} // namespace lumeno::platform
