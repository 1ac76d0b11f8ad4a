#include "platform/linux/texts/TextFile.h"

#include "platform/linux/texts/AsideSuffix.h"

#include "displayservices/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumeno::platform {

namespace fs = std::filesystem;
using displayservices::FileDescriptor;

namespace {

// Our files are a few hundred bytes; anything near this is not one of them,
// and reading it whole would only cost memory.
constexpr std::size_t largestFile = 1 << 20;

std::string failure(std::string_view what, const fs::path& path, int error)
{
    return std::string(what) + ' ' + path.string() + ": " + std::strerror(error);
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!kept) {
            ::unlink(path.c_str());
        }
    }
    void keep() { kept = true; }

private:
    fs::path path;
    bool kept = false;
};

bool writeAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Where a write to `path` must land: the file at the end of its symbolic
// links, so that a file kept as a link (dotfiles under version control,
// say) stays one. A link that leads nowhere is written where it points.
fs::path finalTarget(const fs::path& path)
{
    // As the kernel's own limit on links followed in one lookup.
    constexpr int mostHops = 40;
    fs::path current = path;
    std::error_code error;
    for (int hop = 0; hop < mostHops && fs::is_symlink(fs::symlink_status(current, error)); ++hop) {
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            break;
        }
        current = (target.is_absolute() ? target : current.parent_path() / target).lexically_normal();
    }
    return current;
}

} // namespace

TextFile::Read TextFile::read(const fs::path& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        // A file where a folder should be leaves nothing to read either.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {Read::Outcome::missing, {}, {}};
        }
        return {Read::Outcome::failed, {}, failure("cannot read", path, errno)};
    }
    std::string contents;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return {Read::Outcome::failed, {}, failure("cannot read", path, errno)};
        }
        if (count == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
        if (contents.size() > largestFile) {
            return {Read::Outcome::failed, {}, "cannot read " + path.string() + ": larger than 1 MiB"};
        }
    }
    return {Read::Outcome::read, std::move(contents), {}};
}

Result<void, std::string> TextFile::writeAtomically(const fs::path& requested, std::string_view contents,
                                                    fs::perms permissions)
{
    const fs::path path = finalTarget(requested);
    const fs::path folder = path.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return Failure("cannot create the folder " + folder.string() + ": " + error.message());
    }

    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a
    // literal + std::string at -O3.
    std::string hiddenName = ".";
    hiddenName += path.filename().string();
    hiddenName += ".XXXXXX";
    std::string pattern = (folder / hiddenName).string();
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd) {
        return Failure(failure("cannot write in", folder, errno));
    }
    TemporaryFile temporary{fs::path(pattern)};
    if (!writeAll(fd.get(), contents) || ::fchmod(fd.get(), static_cast<mode_t>(permissions)) != 0
        || ::fsync(fd.get()) != 0) {
        return Failure(failure("cannot write", pattern, errno));
    }
    fd.reset();
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        return Failure(failure("cannot replace", path, errno));
    }
    temporary.keep();

    // Without this the rename itself may not survive a power loss. The file
    // is in place already, so a folder that cannot be flushed is no failure.
    if (FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); directory) {
        ::fsync(directory.get());
    }
    return {};
}

std::optional<fs::path> TextFile::keepAside(const fs::path& path, std::string_view suffix)
{
    fs::path target = path.string() + "." + std::string(suffix);
    for (int number = 1; fs::exists(fs::symlink_status(target)); ++number) {
        target = path.string() + "." + std::string(suffix) + "." + std::to_string(number);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        return std::nullopt;
    }
    return target;
}

bool TextFile::setAsideUnusable(const fs::path& path, std::string_view what, std::string_view problem,
                                const Logger& logger)
{
    const std::string said = std::string(what) + " " + std::string(problem);
    if (const std::optional<fs::path> aside = keepAside(path, asideSuffix())) {
        logger.error(said + "; kept it as " + aside->string() + " and started afresh");
        return true;
    }
    logger.error(said + "; it could not be moved aside either, so changes are kept in memory only");
    return false;
}

} // namespace lumeno::platform
