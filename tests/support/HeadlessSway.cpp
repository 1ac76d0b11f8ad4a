/*
 * Runs a private sway session without a screen and starts programs inside it. The constructor
 * prepares the folders, writes the configuration, starts the compositor and waits for its sockets;
 * display is set only when both have appeared. The compositor and clients alike go through
 * asSessionUser, which builds one command line that changes the user when the test is root,
 * replaces the environment and appends output to a named log. That function reads the folder
 * members, so they must be set before anything is launched.
 */
#include "HeadlessSway.h"

#include "WaitUntil.h"

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace lumeno::testing {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds startTimeout(20); // generous: a loaded machine starts sway slowly

// sway and its clients should not run as root (sway warns, clients refuse
// or behave otherwise), so a root test hands them to "nobody", which every
// Debian system has.
struct SessionUser {
    uid_t uid;
    gid_t gid;
    // True only for a root test on a system that has the other account; otherwise the ids are the
    // current ones and no change of user takes place.
    bool switches;
};

SessionUser sessionUser()
{
    if (::geteuid() == 0) {
        if (const passwd* nobody = ::getpwnam("nobody")) {
            return {nobody->pw_uid, nobody->pw_gid, true};
        }
    }
    return {::geteuid(), ::getegid(), false};
}

// An empty result reports that ownership could not be handed over, and the constructor gives up on
// it.
fs::path ownedFolder(const fs::path& path, const SessionUser& user, fs::perms permissions)
{
    std::error_code ignored;
    fs::create_directories(path, ignored);
    fs::permissions(path, permissions, ignored);
    if (user.switches && ::chown(path.c_str(), user.uid, user.gid) != 0) {
        return {};
    }
    return path;
}

std::optional<std::string> waylandSocketIn(const fs::path& folder)
{
    // With an error code the iterator does not throw on a folder it cannot open but yields no
    // entries, so the caller simply sees no socket yet.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        // The compositor puts a lock file beside its socket, so of "wayland-1" and
        // "wayland-1.lock" only the first is accepted.
        if (name.starts_with("wayland-") && !name.ends_with(".lock") && entry.is_socket(ignored)) {
            return name;
        }
    }
    return std::nullopt;
}

} // namespace

HeadlessSway::HeadlessSway(const std::string& configuration)
{
    const SessionUser user = sessionUser();
    const fs::path root(folder.path().toStdString());
    std::error_code ignored;
    // The session's user must reach its folders and the config below this one.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, ignored);
    // Programs run as the session's user write below these three folders, so each is handed to
    // that user. The runtime folder holds the sockets and is closed to everyone else.
    runtime = ownedFolder(root / "runtime", user, fs::perms::owner_all);
    home = ownedFolder(root / "home", user, fs::perms::owner_all);
    logs = ownedFolder(root / "logs", user, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
    if (runtime.empty() || home.empty() || logs.empty()) {
        return;
    }
    // The resolution comes first, so an output line in the caller's configuration can still change
    // it.
    const fs::path config = writeFile("sway.config", "output HEADLESS-1 resolution 1280x800\n" + configuration);
    std::map<std::string, std::string> compositorEnvironment{
        {"WLR_BACKENDS", "headless"},
        {"WLR_LIBINPUT_NO_DEVICES", "1"},
        {"WLR_RENDERER", "pixman"},
        {"SWAYSOCK", ipcSocket()},
    };
    compositor = std::make_unique<ChildProcess>(
        asSessionUser({"/usr/bin/sway", "--config", config.string()}, "sway", compositorEnvironment));
    // This only shows that the first program of the command chain was spawned. If sway itself
    // fails afterwards, its sockets do not appear and display is left unset.
    if (!compositor->started()) {
        compositor.reset();
        return;
    }
    std::optional<std::string> socket;
    // Both sockets are required, since clients need the Wayland one and sway's control tools the
    // other.
    const bool ready = waitUntil(
        [&] {
            socket = waylandSocketIn(runtime);
            return socket.has_value() && fs::exists(ipcSocket());
        },
        startTimeout);
    if (ready) {
        display = *socket;
    }
}

HeadlessSway::~HeadlessSway() = default;

std::string HeadlessSway::ipcSocket() const
{
    // A fixed path, so it can be passed to sway as SWAYSOCK before sway runs and given to clients
    // afterwards.
    return (runtime / "sway-ipc.sock").string();
}

std::map<std::string, std::string> HeadlessSway::clientEnvironment(const std::map<std::string, std::string>& extra) const
{
    std::map<std::string, std::string> environment{
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"HOME", home.string()},
        {"XDG_RUNTIME_DIR", runtime.string()},
        {"XDG_CONFIG_HOME", (home / ".config").string()},
        {"XDG_CACHE_HOME", (home / ".cache").string()},
        {"WAYLAND_DISPLAY", display},
        {"SWAYSOCK", ipcSocket()},
        {"XDG_SESSION_TYPE", "wayland"},
        {"XDG_CURRENT_DESKTOP", "sway"},
        {"LANG", "C.UTF-8"},
    };
    // Applied last, so a caller's value replaces a default of the same name.
    for (const auto& [name, value] : extra) {
        environment[name] = value;
    }
    return environment;
}

std::vector<std::string> HeadlessSway::asSessionUser(const std::vector<std::string>& arguments,
                                                     const std::string& logName,
                                                     const std::map<std::string, std::string>& extra) const
{
    std::vector<std::string> command;
    if (const SessionUser user = sessionUser(); user.switches) {
        // This must lead the command, so that everything after it, including the shell that opens
        // the log, already runs as the session's user.
        command = {"/usr/bin/setpriv", "--reuid=" + std::to_string(user.uid), "--regid=" + std::to_string(user.gid),
                   "--clear-groups", "--"};
    }
    // A clean environment: nothing of the test's own display or buses may
    // leak into the session.
    command.push_back("/usr/bin/env");
    command.push_back("-i");
    for (const auto& [name, value] : clientEnvironment(extra)) {
        command.push_back(name + "=" + value);
    }
    // "sh" becomes $0 and the log path $1; after the shift, "$@" is the program with its
    // arguments, each kept whole without quoting. Every stage replaces itself by exec, so the pid
    // ChildProcess holds ends up being the program's own and its SIGTERM reaches it directly.
    // Appending lets several launches share one log name.
    command.insert(command.end(), {"/bin/sh", "-c", "log=$1; shift; exec \"$@\" >>\"$log\" 2>&1", "sh",
                                   (logs / logName).string()});
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::unique_ptr<ChildProcess> HeadlessSway::launch(const std::vector<std::string>& arguments,
                                                   const std::string& logName,
                                                   const std::map<std::string, std::string>& extra) const
{
    return std::make_unique<ChildProcess>(asSessionUser(arguments, logName, extra));
}

int HeadlessSway::run(const std::vector<std::string>& arguments, const std::string& logName,
                      std::chrono::milliseconds timeout, const std::map<std::string, std::string>& extra) const
{
    std::unique_ptr<ChildProcess> process = launch(arguments, logName, extra);
    std::string ignored;
    // Anything read from the pipe is dropped, because the program's output is in the log and can
    // be fetched with log().
    return process->waitForExit(ignored, timeout);
}

std::string HeadlessSway::log(const std::string& logName) const
{
    std::ifstream file(logs / logName);
    std::ostringstream text;
    // A log that does not exist yet gives an empty string rather than an error.
    text << file.rdbuf();
    return text.str();
}

fs::path HeadlessSway::writeFile(const std::string& name, const std::string& text) const
{
    const fs::path path = fs::path(folder.path().toStdString()) / name;
    std::ofstream(path) << text;
    std::error_code ignored;
    // Readable by all because the session's user may differ from the test's, which stays the
    // owner.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    ignored);
    return path;
}

} // namespace lumeno::testing
