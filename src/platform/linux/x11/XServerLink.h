#pragma once

#include "platform/linux/x11/XcbConnection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumeno::platform {

// Lumeno's standing connection to the X server, for the questions that need
// no grab of their own: whether the server still answers, and whether keys
// that another client held have come free. It is opened once and again only
// after the server broke it, so that asking costs no new connection (no
// socket, no authorization, no setup) on a key press or a timer tick.
//
// It selects no events and nothing watches its socket, so it never wakes the
// process; what the server sends every client anyway (a keyboard mapping
// change) is read when it is asked.
class XServerLink {
public:
    // An absent name means $DISPLAY.
    explicit XServerLink(std::optional<std::string> displayName) : displayName(std::move(displayName)) {}

    // Whether the server answers. Sends no request: it reads what the server
    // sent meanwhile, which is where a server that went away shows.
    bool isAnswering();

    // The live connection, opened again if the old one broke; null when no
    // server answers.
    XcbConnection* connection();

    // Counts the keyboard mapping changes seen so far: a key code learned
    // before a change may mean another key after it.
    std::uint64_t mappingChanges() const { return mappings; }

private:
    void readPending();

    std::optional<std::string> displayName;
    std::optional<XcbConnection> current;
    std::uint64_t mappings = 0;
};

} // namespace lumeno::platform
