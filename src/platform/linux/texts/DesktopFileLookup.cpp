#include "platform/linux/texts/DesktopFileLookup.h"

#include "platform/linux/texts/DesktopEntry.h"
#include "platform/linux/texts/TextFile.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace lumeno::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view extension = ".desktop";

// Ids are made of letters, digits, '-', '_' and '.'; anything else (a slash,
// above all) would let the id choose a path of its own.
bool isPlainId(std::string_view id)
{
    return id.size() > extension.size() && id.front() != '.' && id.find("..") == std::string_view::npos
           && std::all_of(id.begin(), id.end(), [](char c) {
                  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                         || c == '_' || c == '.';
              });
}

// The relative paths an id may have under applications/: the id itself, and
// every way of reading some of its dashes as folder separators.
void addRelativePaths(std::string_view id, const fs::path& prefix, std::vector<fs::path>& paths)
{
    paths.push_back(prefix / std::string(id));
    const std::string_view stem = id.substr(0, id.size() - extension.size());
    for (std::size_t dash = stem.find('-'); dash != std::string_view::npos; dash = stem.find('-', dash + 1)) {
        if (dash > 0) {
            addRelativePaths(id.substr(dash + 1), prefix / std::string(id.substr(0, dash)), paths);
        }
    }
}

} // namespace

DesktopFileLookup::DesktopFileLookup(XdgDirectories directories) : directories(std::move(directories)) {}

std::optional<fs::path> DesktopFileLookup::find(std::string_view desktopId) const
{
    std::string id(desktopId);
    if (!id.ends_with(extension)) {
        id += extension;
    }
    if (!isPlainId(id)) {
        return std::nullopt;
    }
    std::vector<fs::path> relativePaths;
    addRelativePaths(id, {}, relativePaths);

    std::vector<fs::path> bases;
    if (!directories.dataHome.empty()) {
        bases.push_back(directories.dataHome);
    }
    bases.insert(bases.end(), directories.dataDirs.begin(), directories.dataDirs.end());

    for (const fs::path& base : bases) {
        for (const fs::path& relative : relativePaths) {
            const fs::path candidate = base / "applications" / relative;
            std::error_code error;
            if (!fs::is_regular_file(candidate, error)) {
                continue;
            }
            // The first file found is the one that counts, even when it
            // hides the application from the folders after it.
            const Result<std::string, TextFile::ReadFailure> file = TextFile::read(candidate);
            if (!file) {
                return std::nullopt;
            }
            const DesktopEntryParse parsed = DesktopEntry::parse(file.value());
            if (!parsed.entry || parsed.entry->boolean("Desktop Entry", "Hidden") == true) {
                return std::nullopt;
            }
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace lumeno::platform
