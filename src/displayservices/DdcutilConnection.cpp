/*
 * Keeps one libddcutil handle for a monitor and runs each read or write through it. Both exchanges
 * call open first, which returns at once while a handle exists. A failed exchange closes the
 * handle, so the next call opens anew. Library status codes are turned into DdcProblem values
 * before they leave this class.
 */
#include "displayservices/DdcutilConnection.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lumeno::displayservices {

DdcutilConnection::DdcutilConnection(DdcutilLibrary* library, DdcTarget target)
    : library(library), target(std::move(target))
{
}

DdcutilConnection::~DdcutilConnection()
{
    // A handle is set only after open has found a library, so a non-null handle also means that
    // library is not null.
    if (handle) {
        library->close(handle);
    }
}

Result<void, DdcProblem> DdcutilConnection::open()
{
    if (handle) {
        return {};
    }
    if (!library) {
        return Failure(DdcProblem::libraryMissing);
    }
    library->silenceThisThread();
    const DDCA_Status status = library->open(target, handle);
    if (status != DDCRC_OK) {
        // A null handle is the only sign that the monitor is not open, so whatever the failed call
        // left in it is cleared.
        handle = nullptr;
        return Failure(explainOpenFailure(status));
    }
    return {};
}

DdcProblem DdcutilConnection::explainOpenFailure(DDCA_Status status) const
{
    // libddcutil reports system errors as negative errno values.
    switch (-status) {
    case EACCES:
    case EPERM:
        return DdcProblem::noPermission;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return DdcProblem::noDevice;
    default:
        break;
    }
    // Detection passes over buses it cannot open and then reports the
    // monitor as not found; the device node tells why.
    if (target.bus) {
        const std::string device = "/dev/i2c-" + std::to_string(*target.bus);
        if (::access(device.c_str(), F_OK) != 0) {
            return DdcProblem::noDevice;
        }
        // AT_EACCESS tests the effective user and group, the ones that opening the node would use.
        if (::faccessat(AT_FDCWD, device.c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
            return DdcProblem::noPermission;
        }
    }
    return DdcProblem::noAnswer;
}

void DdcutilConnection::closeAfterFailure()
{
    library->close(handle);
    handle = nullptr;
}

Result<DdcReading, DdcProblem> DdcutilConnection::read()
{
    if (const Result<void, DdcProblem> opened = open(); !opened) {
        return Failure(opened.error());
    }
    // Repeated here because open returns before its own call when the handle already exists.
    library->silenceThisThread();
    DdcReading reading;
    if (library->readLuminance(handle, reading) != DDCRC_OK) {
        closeAfterFailure();
        return Failure(DdcProblem::noAnswer);
    }
    // DdcMonitor divides current by maximum, so a maximum of 0 must not get through, nor a pair
    // such as 120 of 100, which would exceed 1. The handle stays open because the exchange itself
    // worked.
    if (reading.maximum == 0 || reading.current > reading.maximum) {
        return Failure(DdcProblem::badValue);
    }
    return reading;
}

Result<void, DdcProblem> DdcutilConnection::write(std::uint16_t value)
{
    if (const Result<void, DdcProblem> opened = open(); !opened) {
        return opened;
    }
    library->silenceThisThread();
    if (library->writeLuminance(handle, value) != DDCRC_OK) {
        closeAfterFailure();
        return Failure(DdcProblem::noAnswer);
    }
    return {};
}

} // namespace lumeno::displayservices
