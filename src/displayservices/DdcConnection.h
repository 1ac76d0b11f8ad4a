#pragma once

#include "common/Result.h"

#include <cstdint>

namespace lumeno::displayservices {

// Why a monitor cannot be used over DDC/CI right now.
enum class DdcProblem {
    probing,        // being detected or read for the first time
    libraryMissing, // libddcutil could not be loaded
    noDevice,       // its /dev/i2c-N does not exist
    noPermission,   // its /dev/i2c-N may not be opened
    noAnswer,       // it does not answer DDC/CI (or stopped answering)
    badValue,       // it answers with a maximum of 0 or a value above it
    disconnected,   // its connector lost it (or has another monitor now)
};

// VCP feature 0x10 (luminance) as a monitor reports it.
struct DdcReading {
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
};

// One monitor's DDC/CI link. Each call blocks for a whole exchange (tens of
// milliseconds, about a second for the first detection), so only the
// monitor's own worker thread calls it.
class DdcConnection {
public:
    virtual ~DdcConnection() = default;

    virtual Result<DdcReading, DdcProblem> read() = 0;
    virtual Result<void, DdcProblem> write(std::uint16_t value) = 0;
};

} // namespace lumeno::displayservices
