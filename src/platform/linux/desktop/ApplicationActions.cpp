#include "platform/linux/desktop/ApplicationActions.h"

namespace lumeno::platform {

void ApplicationActions::add(const std::string& name, Handler handler)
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

ApplicationActions::Failure ApplicationActions::perform(const std::string& name, const QVariantList& parameter) const
{
    const auto found = handlers.find(name);
    if (found == handlers.end()) {
        return "Lumeno has no action called \"" + name + "\".";
    }
    return found->second(parameter);
}

} // namespace lumeno::platform
