#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace lumeno::platform {

// One connection of our own to an X server. Xlib is never involved: its
// default error handler ends the process, and a grab that someone else holds
// is an answer here, not a reason to stop.
class XcbConnection {
public:
    // Null when the server cannot be reached. An absent name means $DISPLAY.
    static std::optional<XcbConnection> open(const std::optional<std::string>& displayName);

    xcb_connection_t* get() const { return connection.get(); }
    int fileDescriptor() const;
    // Once broken (the server went away), a connection never recovers.
    bool hasError() const;
    // Sends what xcb has buffered; answers false when the connection broke.
    bool flush() const;
    int defaultScreenNumber() const { return screenNumber; }
    // The default screen's root window; absent on a server that lists no
    // such screen.
    std::optional<std::uint32_t> rootWindow() const;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };

    XcbConnection(xcb_connection_t* connection, int screenNumber) : connection(connection), screenNumber(screenNumber)
    {
    }

    std::unique_ptr<xcb_connection_t, Disconnect> connection;
    int screenNumber = 0;
};

} // namespace lumeno::platform
