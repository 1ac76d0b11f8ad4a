#pragma once

#include <QVariantList>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace lumeno::platform {

// The named actions another process may ask the running Lumeno to perform
// (org.freedesktop.Application.ActivateAction), e.g. "step" for
// `lumeno step up`.
class ApplicationActions {
public:
    // Absent when the action was done; otherwise one line that says why not.
    using Failure = std::optional<std::string>;
    using Handler = std::function<Failure(const QVariantList& parameter)>;

    // A later handler for the same name replaces the earlier one.
    void add(const std::string& name, Handler handler);
    void remove(const std::string& name);
    bool contains(const std::string& name) const;

    // Runs the action's handler; an unknown name is a failure too.
    Failure perform(const std::string& name, const QVariantList& parameter) const;

private:
    std::map<std::string, Handler, std::less<>> handlers;
};

} // namespace lumeno::platform
