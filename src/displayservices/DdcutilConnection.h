#pragma once

#include "displayservices/DdcConnection.h"
#include "displayservices/DdcutilLibrary.h"

namespace lumeno::displayservices {

// A monitor reached through libddcutil. Opens the monitor on first use and
// again after a failed exchange, since a monitor that was switched off and
// on needs a fresh handle.
class DdcutilConnection final : public DdcConnection {
public:
    // `library` is null when libddcutil could not be loaded.
    DdcutilConnection(DdcutilLibrary* library, DdcTarget target);
    ~DdcutilConnection() override;
    DdcutilConnection(const DdcutilConnection&) = delete;
    DdcutilConnection& operator=(const DdcutilConnection&) = delete;

    Result<DdcReading, DdcProblem> read() override;
    Result<void, DdcProblem> write(std::uint16_t value) override;

private:
    Result<void, DdcProblem> open();
    void closeAfterFailure();
    DdcProblem explainOpenFailure(DDCA_Status status) const;

    DdcutilLibrary* const library;
    const DdcTarget target;
    DDCA_Display_Handle handle = nullptr;
};

} // namespace lumeno::displayservices
