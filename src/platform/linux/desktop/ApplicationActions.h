#pragma once

#include "common/Result.h"

#include <QVariantList>

#include <functional>
#include <map>
#include <string>

namespace lumeno::platform {

// The named actions another process may ask the running Lumeno to perform
// (org.freedesktop.Application.ActivateAction), e.g. "step" for
// `lumeno step up`.
class ApplicationActions {
public:
    // Done, or one line that says why not.
    using Outcome = Result<void, std::string>;
    using Answer = std::function<void(Outcome)>;
    // An action that is done by the time it returns.
    using Handler = std::function<Outcome(const QVariantList& parameter)>;
    // An action that finishes later: it calls `answer` exactly once, on the
    // main thread, when it is done.
    using DeferredHandler = std::function<void(const QVariantList& parameter, Answer answer)>;
    // Who may ask for an action. A step is harmless from anyone who can
    // reach the bus; an action that changes the person's settings is theirs.
    enum class Callers { anyone, sameUser };

    // A later handler for the same name replaces the earlier one.
    void add(const std::string& name, Handler handler, Callers callers = Callers::anyone);
    void addDeferred(const std::string& name, DeferredHandler handler, Callers callers = Callers::anyone);
    void remove(const std::string& name);
    bool contains(const std::string& name) const;
    // Anyone for an unknown name: there is nothing to guard.
    Callers callersOf(const std::string& name) const;

    // Runs the action's handler and passes its outcome to `answer`; an
    // unknown name is a failure too.
    void perform(const std::string& name, const QVariantList& parameter, Answer answer) const;

private:
    struct Entry {
        DeferredHandler handler;
        Callers callers = Callers::anyone;
    };
    std::map<std::string, Entry, std::less<>> handlers;
};

} // namespace lumeno::platform
