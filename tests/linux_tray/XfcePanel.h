#pragma once

#include "ChildProcess.h"
#include "PrivateBus.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace lumeno::testing {

// Xfce's panel (4.18) along the top of an X server, with only its status
// tray plugin, which hosts StatusNotifierItems (its own watcher on the given
// session bus) and XEmbed icons alike, and publishes the colour it wants
// icons in (_NET_SYSTEM_TRAY_COLORS). Its settings come from an xfconf
// daemon of its own.
class XfcePanel {
public:
    XfcePanel(const std::string& display, const PrivateBus& sessionBus);
    ~XfcePanel();
    XfcePanel(const XfcePanel&) = delete;
    XfcePanel& operator=(const XfcePanel&) = delete;

    // Whether the panel runs and its watcher is on the bus.
    bool running() const { return ready; }

private:
    QTemporaryDir folder;
    std::unique_ptr<ChildProcess> settings;
    std::unique_ptr<ChildProcess> panel;
    bool ready = false;
};

} // namespace lumeno::testing
