#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace lumeno::testing {

// The WCAG relative luminance of a colour.
inline double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The WCAG contrast ratio of two colours, 1 (none) to 21; WCAG asks 3 of
// graphics that must be seen.
inline double contrast(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace lumeno::testing
