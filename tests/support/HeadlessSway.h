#pragma once

#include "ChildProcess.h"

#include <QTemporaryDir>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumeno::testing {

// A sway compositor of the test's own with no screen, no input devices and
// software rendering, for Wayland clients (panels, wtype, grim) to run in.
// sway and everything launched in it run as an ordinary user: as the user
// "nobody" when the test runs as root (as in CI), else as the test's own
// user, with a runtime folder of the session's own that the user owns.
class HeadlessSway {
public:
    // `configuration` is sway's config file text; the fixture adds nothing
    // but a 1280x800 output.
    explicit HeadlessSway(const std::string& configuration = {});
    ~HeadlessSway();
    HeadlessSway(const HeadlessSway&) = delete;
    HeadlessSway& operator=(const HeadlessSway&) = delete;

    bool running() const { return !display.empty() && compositor != nullptr; }
    // The compositor's socket name ("wayland-1"), for WAYLAND_DISPLAY.
    const std::string& waylandDisplay() const { return display; }
    // sway's IPC socket, for SWAYSOCK and swaymsg.
    std::string ipcSocket() const;
    const std::filesystem::path& runtimeDirectory() const { return runtime; }

    // What a client of this compositor needs in its environment, and nothing
    // of the test's own (no DISPLAY, no session bus unless `extra` names one).
    std::map<std::string, std::string> clientEnvironment(const std::map<std::string, std::string>& extra = {}) const;

    // Starts `arguments` (an absolute program path first) in the session as
    // its user, its standard output and errors going to the log `logName`.
    // Ends when the returned process is destroyed.
    std::unique_ptr<ChildProcess> launch(const std::vector<std::string>& arguments, const std::string& logName,
                                         const std::map<std::string, std::string>& extra = {}) const;
    // Runs `arguments` in the session as above and waits for it to exit;
    // its exit status (-1 when it did not end within `timeout`).
    int run(const std::vector<std::string>& arguments, const std::string& logName,
            std::chrono::milliseconds timeout = std::chrono::seconds(10),
            const std::map<std::string, std::string>& extra = {}) const;

    // Everything written to the log `logName` so far ("sway" is the
    // compositor's own).
    std::string log(const std::string& logName) const;
    // A file in a folder the session's user can read, with `text` in it;
    // its path.
    std::filesystem::path writeFile(const std::string& name, const std::string& text) const;

private:
    std::vector<std::string> asSessionUser(const std::vector<std::string>& arguments, const std::string& logName,
                                           const std::map<std::string, std::string>& extra) const;

    QTemporaryDir folder;
    std::filesystem::path runtime;
    std::filesystem::path home;
    std::filesystem::path logs;
    std::unique_ptr<ChildProcess> compositor;
    std::string display;
};

} // namespace lumeno::testing
