#pragma once

#include "platform/AboutPanel.h"
#include "platform/Font.h"
#include "platform/Localization.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumeno {

// The credits under the application's name in the About panel: the maker,
// a link to the maker's web site and, when the bundle carries the update
// framework's licence text at `licensePath`, a link to it.
platform::AttributedText aboutCredits(std::string_view makerWebsite, const std::optional<std::string>& licensePath,
                                      const platform::Localization& localization, const platform::Fonts& fonts);

// The host name of an absolute web address ("https://example.org:8080/a" gives
// "example.org").
std::string_view webAddressHost(std::string_view address);

// A file:// address for an absolute path, with every byte outside the
// unreserved characters percent-encoded.
std::string fileAddress(std::string_view path);

} // namespace lumeno
