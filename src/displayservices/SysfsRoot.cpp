#include "displayservices/SysfsRoot.h"

#include "displayservices/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>

namespace lumeno::displayservices {

namespace {

// Reads until the end of the file: sysfs hands out an attribute in one read,
// but a short read is no promise of the end (a binary attribute larger than
// a page, procfs-like files, a signal). Reads at most limit + 1 bytes, so
// that an oversized file is recognised without reading all of it.
std::optional<std::string> readAll(const std::filesystem::path& path, std::size_t limit)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        return std::nullopt;
    }
    constexpr std::size_t firstRead = 4096;
    std::string content(std::min(limit + 1, firstRead), '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == content.size()) {
            content.resize(std::min(limit + 1, content.size() * 2));
        }
        const ssize_t got = ::read(fd.get(), content.data() + filled, content.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            content.resize(filled);
            return content;
        }
        filled += static_cast<std::size_t>(got);
        if (filled > limit) {
            return std::nullopt;
        }
    }
}

} // namespace

SysfsRoot::SysfsRoot(const std::filesystem::path& root)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(root, error);
    // A root that does not exist stays as given: every lookup below then
    // finds nothing, which is what a machine without sysfs looks like.
    this->root = error ? std::filesystem::absolute(root, error).lexically_normal() : canonical;
}

bool SysfsRoot::contains(const std::filesystem::path& canonicalPath) const
{
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), canonicalPath.begin(), canonicalPath.end());
    // A trailing separator in the root shows up as one empty component.
    return rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty());
}

std::optional<std::filesystem::path> SysfsRoot::resolve(const std::filesystem::path& path) const
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (error || !contains(canonical)) {
        return std::nullopt;
    }
    return canonical;
}

SysfsRoot::Listing SysfsRoot::list(const std::filesystem::path& folder, std::vector<std::string>& names) const
{
    names.clear();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return error == std::errc::no_such_file_or_directory ? Listing::missing : Listing::unreadable;
    }
    // Stepping with an error code: the range-for form throws when a folder
    // vanishes under it, as sysfs folders do on unplug.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        if (isSingleComponent(name)) {
            names.push_back(std::move(name));
        }
    }
    if (error) {
        names.clear();
        return Listing::unreadable;
    }
    std::sort(names.begin(), names.end());
    return Listing::listed;
}

bool SysfsRoot::isSingleComponent(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> SysfsRoot::attributePath(const std::filesystem::path& folder,
                                                              std::string_view name) const
{
    // The folder was resolved by the caller; checking it again here is a
    // string comparison and keeps a slip elsewhere from reaching outside.
    if (!isSingleComponent(name) || !contains(folder)) {
        return std::nullopt;
    }
    return folder / name;
}

std::optional<std::string> SysfsRoot::readAttribute(const std::filesystem::path& folder, std::string_view name,
                                                    std::size_t limit) const
{
    std::optional<std::filesystem::path> path = attributePath(folder, name);
    return path ? readAll(*path, limit) : std::nullopt;
}

std::optional<std::string> SysfsRoot::readText(const std::filesystem::path& folder, std::string_view name,
                                               std::size_t limit) const
{
    std::optional<std::string> content = readAttribute(folder, name, limit);
    if (!content) {
        return std::nullopt;
    }
    return std::string(trimmedAttribute(*content));
}

std::optional<std::vector<std::uint8_t>> SysfsRoot::readBytes(const std::filesystem::path& folder,
                                                              std::string_view name, std::size_t limit) const
{
    std::optional<std::string> content = readAttribute(folder, name, limit);
    if (!content) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

std::string_view SysfsRoot::trimmedAttribute(std::string_view text)
{
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::uint64_t> SysfsRoot::parseNumber(std::string_view attribute)
{
    const std::string_view text = trimmedAttribute(attribute);
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> SysfsRoot::readNumber(const std::filesystem::path& folder, std::string_view name) const
{
    std::optional<std::string> text = readAttribute(folder, name, defaultLimit);
    return text ? parseNumber(*text) : std::nullopt;
}

Result<void, std::error_code> SysfsRoot::writeText(const std::filesystem::path& folder, std::string_view name,
                                                   std::string_view text) const
{
    auto failed = [](int error) { return Failure(std::error_code(error, std::generic_category())); };
    std::optional<std::filesystem::path> path = attributePath(folder, name);
    if (!path) {
        return failed(EINVAL);
    }
    FileDescriptor fd(::open(path->c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        return failed(errno);
    }
    // An attribute takes its value in one write; a short write is a refusal.
    const ssize_t written = ::write(fd.get(), text.data(), text.size());
    if (written < 0) {
        return failed(errno);
    }
    if (static_cast<std::size_t>(written) != text.size()) {
        return failed(EIO);
    }
    return {};
}

} // namespace lumeno::displayservices
