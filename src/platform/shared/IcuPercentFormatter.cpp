#include "platform/shared/IcuPercentFormatter.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace lumeno::platform {

namespace {

struct NumberFormatCloser {
    void operator()(UNumberFormat* format) const { unum_close(format); }
};
using NumberFormatHandle = std::unique_ptr<UNumberFormat, NumberFormatCloser>;

// Used only when ICU cannot open a formatter at all (its data missing): the
// number with the sign after it, still rounded half to even.
std::string plainPercent(double fraction)
{
    const double percent = std::nearbyint(fraction * 100.0); // default mode: ties to even
    return std::to_string(static_cast<long long>(percent)) + "%";
}

} // namespace

IcuPercentFormatter::IcuPercentFormatter(std::function<std::string()> currentLocale)
    : currentLocale(std::move(currentLocale))
{
}

std::string IcuPercentFormatter::percentText(double fraction) const
{
    return format(fraction, currentLocale ? currentLocale() : std::string("C"));
}

std::string IcuPercentFormatter::format(double fraction, const std::string& locale)
{
    if (!std::isfinite(fraction)) {
        return plainPercent(0.0);
    }
    // An empty name would make ICU use its own process-wide default, fixed at
    // first use; the caller's locale is meant to count on every call.
    const std::string name = locale.empty() ? std::string("C") : locale;

    UErrorCode status = U_ZERO_ERROR;
    NumberFormatHandle formatter(unum_open(UNUM_PERCENT, nullptr, 0, name.c_str(), nullptr, &status));
    if (U_FAILURE(status) || !formatter) {
        return plainPercent(fraction);
    }
    unum_setAttribute(formatter.get(), UNUM_MIN_FRACTION_DIGITS, 0);
    unum_setAttribute(formatter.get(), UNUM_MAX_FRACTION_DIGITS, 0);
    unum_setAttribute(formatter.get(), UNUM_ROUNDING_MODE, UNUM_ROUND_HALFEVEN);

    std::array<UChar, 64> utf16{};
    const int32_t utf16Length =
        unum_formatDouble(formatter.get(), fraction, utf16.data(), static_cast<int32_t>(utf16.size()), nullptr, &status);
    if (U_FAILURE(status)) {
        return plainPercent(fraction);
    }
    std::array<char, 256> utf8{};
    int32_t utf8Length = 0;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &utf8Length, utf16.data(), utf16Length, &status);
    if (U_FAILURE(status)) {
        return plainPercent(fraction);
    }
    return std::string(utf8.data(), static_cast<std::size_t>(utf8Length));
}

std::string IcuPercentFormatter::environmentLocale()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value; // ICU understands POSIX names such as de_DE.UTF-8
        }
    }
    return "C";
}

} // namespace lumeno::platform
