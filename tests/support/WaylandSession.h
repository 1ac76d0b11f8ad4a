#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <string>

namespace lumeno::testing {

// A Wayland session made up for a test that runs the lumeno program: what
// the program is told about the session, and where it keeps its files.
// Nothing of the machine's own session reaches it.
struct WaylandSession {
    std::string sessionBus;          // the private session bus's address
    QString desktop;                 // XDG_CURRENT_DESKTOP: "GNOME", "KDE", "sway" …
    std::filesystem::path home;      // the test's own; also the runtime folder
    std::filesystem::path sysfsRoot; // the fixture tree the displays come from

    // Where Lumeno keeps its preferences in this home.
    std::filesystem::path defaultsFile() const;

    // The environment of a lumeno process: no system bus, Qt drawing
    // offscreen while the session says Wayland (which is what decides how
    // Lumeno takes the keys), a compositor that is not there, English texts.
    QProcessEnvironment environment() const;
};

} // namespace lumeno::testing
