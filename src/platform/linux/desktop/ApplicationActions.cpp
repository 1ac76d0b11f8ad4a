/*
 * Keeps handlers by action name and runs them on request. Both kinds of handler are stored in the
 * deferred form, so perform() has one path and results come back through a callback. perform()
 * does not look at who is asking; code that takes requests from other processes has to check
 * callersOf() first.
 */
#include "platform/linux/desktop/ApplicationActions.h"

namespace lumeno::platform {

void ApplicationActions::add(const std::string& name, Handler handler, Callers callers)
{
    // The wrapped handler answers before perform() returns.
    addDeferred(
        name,
        [handler = std::move(handler)](const QVariantList& parameter, Answer answer) { answer(handler(parameter)); },
        callers);
}

void ApplicationActions::addDeferred(const std::string& name, DeferredHandler handler, Callers callers)
{
    // The caller rule is replaced along with the handler, so adding a name again with the default
    // opens it to anyone.
    handlers[name] = Entry{std::move(handler), callers};
}

void ApplicationActions::remove(const std::string& name)
{
    handlers.erase(name);
}

bool ApplicationActions::contains(const std::string& name) const
{
    return handlers.contains(name);
}

ApplicationActions::Callers ApplicationActions::callersOf(const std::string& name) const
{
    const auto found = handlers.find(name);
    return found == handlers.end() ? Callers::anyone : found->second.callers;
}

void ApplicationActions::perform(const std::string& name, const QVariantList& parameter, Answer answer) const
{
    const auto found = handlers.find(name);
    if (found == handlers.end()) {
        answer(Failure("Lumeno has no action called \"" + name + "\"."));
        return;
    }
    found->second.handler(parameter, std::move(answer));
}

} // namespace lumeno::platform
