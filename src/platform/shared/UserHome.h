#pragma once

#include <string>

namespace lumeno::platform {

// The current user's home folder: $HOME when it holds an absolute path,
// else the password database's entry (a session started without HOME, from
// a service manager say, still has one). Empty when neither has it.
struct UserHome {
    static std::string directory();
};

} // namespace lumeno::platform
