#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::platform {

// The application's own bundle: who it is and where it lies.
class Bundle {
public:
    virtual ~Bundle() = default;

    virtual std::string identifier() const = 0;
    // Absolute path of the application bundle (a directory).
    virtual std::string location() const = 0;
    // Path of a resource file, or absent when the bundle has none by that
    // name. `subdirectory` may be empty.
    virtual std::optional<std::string> resourcePath(std::string_view name, std::string_view extension,
                                                    std::string_view subdirectory) const = 0;
};

} // namespace lumeno::platform
