/*
 * File helpers for the tests: they read and write whole files as raw bytes, and take write
 * permission from folders that the temporary folder's destructor later opens up again.
 */
#include "TextsTestSupport.h"

#include <fstream>
#include <sstream>

namespace lumeno::testing {

namespace fs = std::filesystem;

// This body runs before the QTemporaryDir member is destroyed, so the owner's access is back by
// the time that removes the tree.
TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path(), error)) {
        // Setting permissions follows links, so a linked folder is skipped to keep its target's
        // mode unchanged.
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    // The iteration covers what lies below the root but not the root itself.
    fs::permissions(path(), fs::perms::owner_all, fs::perm_options::add, error);
}

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void writeFile(const fs::path& path, std::string_view contents)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

void makeReadOnly(const fs::path& folder)
{
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

} // namespace lumeno::testing
