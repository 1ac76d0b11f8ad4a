#pragma once

#include "ChildProcess.h"

#include <memory>
#include <string>

namespace lumeno::testing {

// An X server of the test's own (Xvfb, no GPU needed), on the first free
// display number, which the server picks and reports itself (-displayfd).
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return !name.empty() && server != nullptr; }
    // ":N", the value for DISPLAY or xcb_connect.
    const std::string& displayName() const { return name; }

    // Ends the server at once, as when it crashes or the session ends.
    void kill();

private:
    std::unique_ptr<ChildProcess> server;
    std::string name;
};

} // namespace lumeno::testing
