#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

// The main group of a freedesktop.org Desktop Entry file, read as far as
// finding and starting an application needs: unlocalised keys, string
// escapes undone, lists split.
class DesktopEntryFile {
public:
    // Absent when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntryFile> load(const std::filesystem::path& file);
    static std::optional<DesktopEntryFile> parse(std::string_view text, std::filesystem::path file);

    const std::filesystem::path& file() const { return path; }
    // The value with \s, \n, \t, \r and \\ undone; absent when the key is missing.
    std::optional<std::string> value(std::string_view key) const;
    bool boolean(std::string_view key) const;
    // A ';'-separated list (an escaped "\;" stays inside its item).
    std::vector<std::string> list(std::string_view key) const;

private:
    std::filesystem::path path;
    std::map<std::string, std::string, std::less<>> entries; // raw values, escapes kept
};

} // namespace lumeno::platform
