#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace lumeno::displayservices {

// Why a sysfs attribute gave no number.
struct AttributeError {
    enum class Kind {
        unreadable, // missing, not a plain file inside the root, refused, or too large
        empty,      // nothing but white space
        notANumber, // anything but a plain decimal that fits 64 bits
    };

    Kind kind = Kind::unreadable;
    std::error_code cause; // for an unreadable one: the errno of the failed step
    std::string content;   // for one that is not a number: its text, trimmed

    // The fault in a few words, naming the attribute ("max_brightness is
    // empty"). Shows at most the start of the content, and only printable
    // characters of it: the file is the kernel's, a driver's or anyone's
    // with write access.
    std::string describe(std::string_view name) const;

    friend bool operator==(const AttributeError&, const AttributeError&) = default;
};

} // namespace lumeno::displayservices
