#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The folders where this system keeps installed applications, for the
    // user whose home directory this is. A bundle anywhere below one of them
    // counts as installed.
    virtual std::vector<std::string> applicationFolders(const std::string& homeDirectory) const = 0;
};

} // namespace lumeno::platform
