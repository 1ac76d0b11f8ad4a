/*
 * Launches Xvfb and builds the display name from the number it writes to descriptor 1; with no
 * such line in time, running() stays false.
 */
#include "XvfbServer.h"

#include <chrono>

namespace lumeno::testing {

namespace {

constexpr std::chrono::seconds startTimeout(20);

} // namespace

XvfbServer::XvfbServer()
{
    server = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x800x24"});
    if (std::optional<std::string> number = server->readLine(startTimeout); number && !number->empty()) {
        name = ":" + *number;
    }
}

XvfbServer::~XvfbServer()
{
    kill();
}

void XvfbServer::kill()
{
    // The name stays set, so running() turns false through the null pointer alone.
    server.reset();
}

} // namespace lumeno::testing
