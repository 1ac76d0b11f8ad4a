#pragma once

#include "common/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lumeno::displayservices {

// The sysfs tree everything is read from: /sys on a real machine, a fixture
// tree in tests. Nothing read from the tree is trusted: a path built from it
// is used only once it has been resolved to a place inside the root, and
// attribute files are opened without following links.
class SysfsRoot {
public:
    explicit SysfsRoot(const std::filesystem::path& root);

    const std::filesystem::path& path() const { return root; }

    // `path` with every link resolved, when it exists and lies inside the root.
    std::optional<std::filesystem::path> resolve(const std::filesystem::path& path) const;
    bool contains(const std::filesystem::path& canonicalPath) const;

    enum class Listing { listed, missing, unreadable };
    // The names in a folder, sorted, without "." and "..".
    Listing list(const std::filesystem::path& folder, std::vector<std::string>& names) const;

    // Attribute files of a resolved folder inside the root. `name` must be a
    // single path component. Reads refuse files larger than `limit`.
    std::optional<std::string> readText(const std::filesystem::path& folder, std::string_view name,
                                        std::size_t limit = defaultLimit) const;
    std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& folder, std::string_view name,
                                                       std::size_t limit) const;
    // A plain decimal number (surrounding white space allowed), nothing else.
    std::optional<std::uint64_t> readNumber(const std::filesystem::path& folder, std::string_view name) const;
    // Fails with the errno of the failed step.
    Result<void, std::error_code> writeText(const std::filesystem::path& folder, std::string_view name,
                                            std::string_view text) const;

    // An attribute's text without the white space around it (the kernel
    // ends most values with a line break).
    static std::string_view trimmedAttribute(std::string_view text);
    // A plain decimal number, white space around it allowed, nothing else.
    static std::optional<std::uint64_t> parseNumber(std::string_view attribute);

    // A name that can stand for exactly one entry of a folder.
    static bool isSingleComponent(std::string_view name);

    static constexpr std::size_t defaultLimit = 4096; // one sysfs page

private:
    std::optional<std::filesystem::path> attributePath(const std::filesystem::path& folder,
                                                       std::string_view name) const;
    // The whole content of an attribute file, untouched.
    std::optional<std::string> readAttribute(const std::filesystem::path& folder, std::string_view name,
                                             std::size_t limit) const;

    std::filesystem::path root; // canonical when it exists
};

} // namespace lumeno::displayservices
