#pragma once

#include "platform/PercentFormatter.h"

#include <functional>
#include <memory>
#include <string>

namespace lumeno::platform {

// Percent texts from ICU's locale data: the locale's own percent pattern,
// whole percents, ties to even. Keeps the last locale's ICU formatter open:
// opening one costs more than the rest of a brightness step on the main
// thread, and the locale rarely changes. One thread at a time.
class IcuPercentFormatter final : public PercentFormatter {
public:
    // `currentLocale` names the locale to use (an ICU or POSIX locale name)
    // and is asked on every call.
    explicit IcuPercentFormatter(std::function<std::string()> currentLocale);

    std::string percentText(double fraction) const override;

    // One text in the locale called `locale`; an unknown locale falls back to
    // ICU's root locale.
    static std::string format(double fraction, const std::string& locale);

    // The locale the process environment names for numbers right now
    // (LC_ALL, then LC_NUMERIC, then LANG), or "C" when none does.
    static std::string environmentLocale();

private:
    struct FormatCloser {
        void operator()(void* format) const;
    };
    // UNumberFormat is an opaque void* in ICU's C interface.
    using FormatHandle = std::unique_ptr<void, FormatCloser>;

    static FormatHandle open(const std::string& locale);
    static std::string formatWith(void* format, double fraction);

    std::function<std::string()> currentLocale;
    mutable std::string openLocale;
    mutable FormatHandle openFormat;
};

} // namespace lumeno::platform
