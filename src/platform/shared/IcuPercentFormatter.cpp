#include "platform/shared/IcuPercentFormatter.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace lumeno::platform {

namespace {

// Used only when ICU cannot open a formatter at all (its data missing): the
// number with the sign after it, still rounded half to even.
std::string plainPercent(double fraction)
{
    const double percent = std::nearbyint(fraction * 100.0); // default mode: ties to even
    return std::to_string(static_cast<long long>(percent)) + "%";
}

// An empty name would make ICU use its own process-wide default, fixed at
// first use; the caller's locale is meant to count on every call.
std::string localeName(const std::string& locale)
{
    return locale.empty() ? std::string("C") : locale;
}

} // namespace

void IcuPercentFormatter::FormatCloser::operator()(void* format) const
{
    unum_close(static_cast<UNumberFormat*>(format));
}

IcuPercentFormatter::IcuPercentFormatter(std::function<std::string()> currentLocale)
    : currentLocale(std::move(currentLocale))
{
}

std::string IcuPercentFormatter::percentText(double fraction) const
{
    const std::string locale = localeName(currentLocale ? currentLocale() : std::string());
    if (!openFormat || locale != openLocale) {
        openFormat = open(locale);
        openLocale = locale;
    }
    return formatWith(openFormat.get(), fraction);
}

std::string IcuPercentFormatter::format(double fraction, const std::string& locale)
{
    const FormatHandle format = open(localeName(locale));
    return formatWith(format.get(), fraction);
}

IcuPercentFormatter::FormatHandle IcuPercentFormatter::open(const std::string& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    FormatHandle format(unum_open(UNUM_PERCENT, nullptr, 0, locale.c_str(), nullptr, &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    auto* raw = static_cast<UNumberFormat*>(format.get());
    unum_setAttribute(raw, UNUM_MIN_FRACTION_DIGITS, 0);
    unum_setAttribute(raw, UNUM_MAX_FRACTION_DIGITS, 0);
    unum_setAttribute(raw, UNUM_ROUNDING_MODE, UNUM_ROUND_HALFEVEN);
    return format;
}

std::string IcuPercentFormatter::formatWith(void* format, double fraction)
{
    if (!std::isfinite(fraction)) {
        return plainPercent(0.0);
    }
    if (format == nullptr) {
        return plainPercent(fraction);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::array<UChar, 64> utf16{};
    const int32_t utf16Length = unum_formatDouble(static_cast<UNumberFormat*>(format), fraction, utf16.data(),
                                                  static_cast<int32_t>(utf16.size()), nullptr, &status);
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
