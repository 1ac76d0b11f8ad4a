#pragma once

namespace lumeno::platform {

// The tray utility lives in a library of its own (liblumeno-desktop.so) that
// the `lumeno` executable loads only when it runs the tray: `lumeno step`,
// --version and --help then start without loading Qt.
using DesktopProgramEntry = int (*)(int argc, char** argv);
inline constexpr const char* desktopProgramEntryName = "lumeno_desktop_main";

} // namespace lumeno::platform

// Runs the tray utility with the command line left for Qt (the caller has
// already answered --version, --help and step). Returns the exit status.
extern "C" int lumeno_desktop_main(int argc, char** argv);
