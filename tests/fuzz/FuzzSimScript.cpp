// Whole lumeno-sim scripts, run on a fresh simulated world each.
#include "simulator/Session.h"

#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using lumeno::simulator::Session;
    using lumeno::simulator::SessionLimits;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    // A repeating timer over a long `advance` reaches lumeno-sim's own bound
    // on many inputs, and spending 100000 items of work on each would leave
    // the search crawling. The bound's path is the same with fewer items.
    constexpr SessionLimits limits{.mostWorkPerAdvance = 100};
    Session session(Session::Mode::script, {in, out, err}, false, limits);
    session.run();
    return 0;
}
