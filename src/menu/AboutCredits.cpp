/*
 * Builds the styled lines of the About panel's credits, with two text helpers for its links.
 * aboutCredits() shows only the host of the web site but links to the full address, and turns the
 * licence path into a file address when there is one.
 */
#include "menu/AboutCredits.h"

#include <array>

namespace lumeno {

namespace {

constexpr std::string_view makerName = "Verrow";

// Explicit ranges keep the test independent of the locale, and '/' is let through so that path
// separators survive.
bool isUnreservedInPath(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

} // namespace

// Returns a view into `address`, so the result lives no longer than that text. The path is cut off
// before the '@' search: in "host/@me" the '@' would otherwise pass for the end of user
// information and leave "me".
std::string_view webAddressHost(std::string_view address)
{
    std::string_view rest = address;
    if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) {
        rest.remove_prefix(scheme + 3);
    }
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto userInfo = rest.rfind('@'); userInfo != std::string_view::npos) {
        rest.remove_prefix(userInfo + 1);
    }
    // Tested before the port is cut off, since an IPv6 literal has colons of its own: "[::1]:80"
    // gives "[::1]".
    if (rest.starts_with('[')) {
        // An IPv6 literal keeps its brackets, like the platform's host text.
        const auto close = rest.find(']');
        return close == std::string_view::npos ? rest : rest.substr(0, close + 1);
    }
    return rest.substr(0, rest.find(':'));
}

std::string fileAddress(std::string_view path)
{
    constexpr std::array<char, 16> hexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string address = "file://";
    for (const char character : path) {
        // A plain char may be signed and would then give a negative index. As an unsigned byte,
        // 0xC3 shifts to 12 and masks to 3, giving "%C3".
        const auto byte = static_cast<unsigned char>(character);
        if (isUnreservedInPath(byte)) {
            address += character;
        } else {
            address += '%';
            address += hexDigits[byte >> 4];
            address += hexDigits[byte & 0x0F];
        }
    }
    return address;
}

platform::AttributedText aboutCredits(std::string_view makerWebsite, const std::optional<std::string>& licensePath,
                                      const platform::Localization& localization, const platform::Fonts& fonts)
{
    const platform::TextAlignment centered = platform::TextAlignment::center;
    const platform::Font systemFont{platform::Font::Family::system, fonts.systemFontSize(),
                                    platform::Font::Weight::regular};

    platform::AttributedText credits;
    credits.push_back({std::string(makerName) + "\n", systemFont, platform::SemanticColor::label, std::nullopt,
                       centered});
    credits.push_back({std::string(webAddressHost(makerWebsite)), systemFont, std::nullopt,
                       std::string(makerWebsite), centered});
    if (licensePath) {
        // The line break is a run of its own without a link, so it belongs to neither of the two
        // links.
        credits.push_back({"\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        credits.push_back({localization.localized("Licenses"), systemFont, std::nullopt, fileAddress(*licensePath),
                           centered});
    }
    return credits;
}

} // namespace lumeno
