#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

// A release's version as a feed names it: numbers separated by dots, compared
// number by number, so 1.10 comes after 1.9 and 1.2 equals 1.2.0.
//
// Anything else ("2.0-beta", "2.0b1", "v2", "1..2") is refused rather than
// guessed at: Lumeno offers only releases, so a feed item whose version has
// letters is passed over, and a pre-release never replaces a release.
class AppcastVersion {
public:
    // Longer than any version, with the feed's indentation around it; a
    // longer text is refused unread, however it is made.
    static constexpr std::size_t longestText = 256;

    // Surrounding white space is ignored (feeds often indent their texts).
    static std::optional<AppcastVersion> parse(std::string_view text);

    // The version as written, without the surrounding white space.
    const std::string& text() const { return written; }

    friend std::strong_ordering operator<=>(const AppcastVersion& left, const AppcastVersion& right)
    {
        return left.numbers <=> right.numbers;
    }
    friend bool operator==(const AppcastVersion& left, const AppcastVersion& right)
    {
        return left.numbers == right.numbers;
    }

private:
    AppcastVersion(std::vector<std::uint32_t> numbers, std::string written)
        : numbers(std::move(numbers)), written(std::move(written))
    {
    }

    // Without trailing zeros, so that equal versions compare equal however
    // many ".0" they carry.
    std::vector<std::uint32_t> numbers;
    std::string written;
};

} // namespace lumeno::platform
