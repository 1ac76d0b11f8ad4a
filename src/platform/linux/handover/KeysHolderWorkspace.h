#pragma once

#include "platform/Workspace.h"
#include "platform/linux/handover/KeysHolder.h"

#include <functional>
#include <optional>

namespace lumeno::platform::handover {

// The workspace of an X11 session, where "the keyboard settings" the
// program opens for its permission are the settings that free the keys from
// the component holding them: the Xfce Power Manager's own, MATE's startup
// applications; otherwise the desktop's keyboard settings, as everywhere.
class KeysHolderWorkspace final : public Workspace {
public:
    using HolderSource = std::function<std::optional<KeysHolder>()>;

    KeysHolderWorkspace(Workspace& inner, HolderSource holder) : inner(inner), holder(std::move(holder)) {}

    ObserverToken addObserver(WorkspaceNotification name, std::function<void()> handler) override
    {
        return inner.addObserver(name, std::move(handler));
    }
    void removeObserver(ObserverToken token) override { inner.removeObserver(token); }
    bool openURL(const std::string& url) override;
    std::optional<std::string> urlForApplication(const std::string& bundleIdentifier) override
    {
        return inner.urlForApplication(bundleIdentifier);
    }
    void openApplication(const std::string& location) override { inner.openApplication(location); }
    void revealInFileManager(const std::string& path) override { inner.revealInFileManager(path); }

private:
    Workspace& inner;
    HolderSource holder;
};

} // namespace lumeno::platform::handover
