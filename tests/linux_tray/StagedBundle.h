#pragma once

#include "platform/Bundle.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumeno::testing {

// The bundle as the build stages it (share/lumeno below the build tree), so
// that the tests find the icons where an installed Lumeno would.
class StagedBundle final : public platform::Bundle {
public:
    explicit StagedBundle(std::filesystem::path resources = LUMENO_TEST_STAGE_DATADIR) : root(std::move(resources)) {}

    std::string identifier() const override { return "org.lumeno.Lumeno"; }
    std::string location() const override { return root.parent_path().parent_path(); }
    std::optional<std::string> resourcePath(std::string_view name, std::string_view extension,
                                            std::string_view subdirectory) const override
    {
        std::filesystem::path path = root / subdirectory / name;
        if (!extension.empty()) {
            path += "." + std::string(extension);
        }
        if (!std::filesystem::exists(path)) {
            return std::nullopt;
        }
        return path.string();
    }

    // The tray never asks where applications are installed.
    std::vector<std::string> applicationFolders(const std::string&) const override { return {}; }

private:
    std::filesystem::path root;
};

} // namespace lumeno::testing
