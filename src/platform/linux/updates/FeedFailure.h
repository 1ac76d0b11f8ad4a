#pragma once

#include <QString>

namespace lumeno::platform {

// Why a feed could not be fetched, in the terms the person is told.
struct FeedFailure {
    enum class Kind {
        unreachable,
        certificateRefused,
        serverError,
        insecureAddress,
        tooManyRedirects,
        tooLarge,
        timedOut,
        other,
    };

    Kind kind = Kind::other;
    // The HTTP status of a server error; 0 otherwise.
    int httpStatus = 0;
    // What the network layer said, for the log.
    QString detail;
};

} // namespace lumeno::platform
