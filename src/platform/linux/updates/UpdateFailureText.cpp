/*
 * Chooses one English sentence by the kind of failure and passes it through the localization. Only
 * an HTTP status or the failure's own detail is filled in, and only after the lookup, so the key
 * stays the same for every value.
 */
#include "UpdateFailureText.h"

namespace lumeno::platform {

namespace {

QString text(const Localization& localization, const char* english)
{
    return QString::fromStdString(localization.localized(english));
}

} // namespace

QString updateFailureText(const FeedFailure& failure, const Localization& localization)
{
    using Kind = FeedFailure::Kind;
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a new kind; other leaves the switch for the general sentence.
    switch (failure.kind) {
    case Kind::unreachable:
        return text(localization, "The update server could not be reached. Check that this computer is online.");
    case Kind::certificateRefused:
        return text(localization, "The update server’s certificate was refused, so its answer cannot be trusted.");
    case Kind::serverError:
        // The key is looked up with its %1 still in place; a status of 503 then gives "(HTTP
        // status 503)".
        return text(localization, "The update server answered with an error (HTTP status %1).")
            .arg(failure.httpStatus);
    case Kind::insecureAddress:
        return text(localization, "The update server sent Lumeno to an address that is not secure.");
    case Kind::tooManyRedirects:
        return text(localization, "The update server redirected Lumeno too many times.");
    case Kind::tooLarge:
        return text(localization, "The update server sent far more than an update feed.");
    case Kind::timedOut:
        return text(localization, "The update server did not answer in time.");
    case Kind::other:
        break;
    }
    return text(localization, "The update check failed: %1").arg(failure.detail);
}

QString notAFeedText(const Localization& localization)
{
    return text(localization, "The update server’s answer is not an update feed.");
}

} // namespace lumeno::platform
