// lumeno: the tray utility on a Linux desktop, and its command line.
//
// This executable links neither Qt nor the program: `lumeno step`, which a
// window manager runs on every brightness key press, must start in a few
// milliseconds. The tray utility itself is loaded from its library when it
// is asked for.
#include "platform/BuildSettings.h"
#include "platform/linux/program/CommandLine.h"
#include "platform/linux/program/DesktopProgramEntry.h"
#include "platform/linux/program/StepRequest.h"
#include "platform/shared/PosixDynamicLibraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace {

using namespace lumeno::platform;

int runDesktop(int argc, char** argv)
{
    PosixDynamicLibraries libraries;
    // Never closed, so held as a bare handle rather than a closing owner:
    // Qt's and the program's static objects live in it until the process
    // ends, and their exit handlers run its code (it is linked with
    // -z nodelete as well).
    const DynamicLibraries::Handle library = libraries.open(build::desktopProgramPath);
    if (!library) {
        const char* reason = ::dlerror();
        printError(std::string("the desktop program cannot be loaded: ") + (reason ? reason : build::desktopProgramPath));
        return exitFailure;
    }
    const auto entry = reinterpret_cast<DesktopProgramEntry>(libraries.symbol(library, desktopProgramEntryName));
    if (!entry) {
        printError(std::string("the desktop program in ") + build::desktopProgramPath + " has no entry point.");
        return exitFailure;
    }
    return entry(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    const Command command = Command::parse({argv, static_cast<std::size_t>(argc)});
    switch (command.kind) {
    case Command::Kind::version:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case Command::Kind::help:
        std::fputs(usageText().c_str(), stdout);
        return 0;
    case Command::Kind::usageError:
        printError(command.problem);
        std::fputs(usageText().c_str(), stderr);
        return exitUsage;
    case Command::Kind::step:
        if (const auto sent = StepRequest(build::bundleIdentifier, command.stepDirection).send(); !sent) {
            printError(sent.error());
            return exitFailure;
        }
        return 0;
    case Command::Kind::giveBackKeys:
        // The desktop's tools and Lumeno's preferences live in the desktop
        // library; this is rare enough to load it.
    case Command::Kind::run:
        break;
    }
    return runDesktop(argc, argv);
}
