// Whole lumeno-sim scripts, run on a fresh simulated world each.
#include "sim/Session.h"

#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using lumeno::simulator::Session;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    Session session(Session::Mode::script, {in, out, err}, false);
    session.run();
    return 0;
}
