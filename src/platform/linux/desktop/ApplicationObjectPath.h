#pragma once

#include <algorithm>
#include <string>

namespace lumeno::platform {

// Where an application with this identifier answers org.freedesktop.Application:
// the identifier as a D-Bus object path ("org.lumeno.Lumeno" → "/org/lumeno/Lumeno";
// '-' is not allowed in a path, so it becomes '_'). Free of Qt so that the
// small `lumeno step` client can use it too.
inline std::string applicationObjectPath(const std::string& identifier)
{
    std::string path = "/" + identifier;
    std::replace(path.begin(), path.end(), '.', '/');
    std::replace(path.begin(), path.end(), '-', '_');
    return path;
}

} // namespace lumeno::platform
