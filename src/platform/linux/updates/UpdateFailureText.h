#pragma once

#include "FeedFailure.h"
#include "platform/Localization.h"

#include <QString>

namespace lumeno::platform {

// One sentence that tells the person why the check failed.
QString updateFailureText(const FeedFailure& failure, const Localization& localization);

// The sentence for a document that is not an update feed.
QString notAFeedText(const Localization& localization);

} // namespace lumeno::platform
