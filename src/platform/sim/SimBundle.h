/*
 * Answers bundle queries from plain strings and a map of resources that setResource fills. The map
 * is keyed by the path relative to the resources folder, and resourcePath rebuilds that same key
 * from its three parts. No disk is touched, so a resource exists exactly when its key is in the
 * map.
 */
#pragma once

#include "platform/Bundle.h"

#include <map>
#include <string>

namespace lumeno::sim {

class SimBundle final : public platform::Bundle {
public:
    SimBundle(std::string identifier = "org.lumeno.Lumeno", std::string location = "/Applications/Lumeno.app")
        : bundleIdentifier(std::move(identifier)), bundleLocation(std::move(location))
    {
    }

    void setIdentifier(std::string value) { bundleIdentifier = std::move(value); }
    void setLocation(std::string value) { bundleLocation = std::move(value); }
    // Makes "subdirectory/name.extension" exist (or not) inside the bundle.
    void setResource(const std::string& relativePath, bool present)
    {
        if (present) {
            // The full path is built from the location held now; a later setLocation leaves it as
            // it is.
            resources[relativePath] = bundleLocation + "/Contents/Resources/" + relativePath;
        } else {
            resources.erase(relativePath);
        }
    }

    std::string identifier() const override { return bundleIdentifier; }
    std::string location() const override { return bundleLocation; }
    std::optional<std::string> resourcePath(std::string_view name, std::string_view extension,
                                            std::string_view subdirectory) const override
    {
        // Subdirectory "images", name "icon" and extension "png" give "images/icon.png"; an empty
        // part also drops its separator, so "icon" alone stays "icon".
        std::string key;
        if (!subdirectory.empty()) {
            key.append(subdirectory).append("/");
        }
        key.append(name);
        if (!extension.empty()) {
            key.append(".").append(extension);
        }
        auto found = resources.find(key);
        if (found == resources.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    std::vector<std::string> applicationFolders(const std::string& homeDirectory) const override
    {
        return {"/Applications", homeDirectory + "/Applications"};
    }

private:
    std::string bundleIdentifier;
    std::string bundleLocation;
    std::map<std::string, std::string, std::less<>> resources;
};

} // namespace lumeno::sim
