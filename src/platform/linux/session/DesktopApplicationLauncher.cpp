/*
 * Turns a desktop file into a detached process: the text is read, parsed, its Exec line split and
 * expanded, and the result handed to QProcess. Each step needs the result of the one before, so
 * the first that fails logs one line and ends the launch with false.
 */
#include "platform/linux/session/DesktopApplicationLauncher.h"

#include "platform/linux/texts/DesktopEntry.h"
#include "platform/linux/texts/DesktopExec.h"
#include "platform/linux/texts/TextFile.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace lumeno::platform {

namespace {

constexpr std::string_view mainGroup = "Desktop Entry";

} // namespace

DesktopApplicationLauncher::DesktopApplicationLauncher(Logger logger) : logger(std::move(logger))
{
}

bool DesktopApplicationLauncher::launch(const std::filesystem::path& desktopFile) const
{
    const std::string file = desktopFile.string();
    const Result<std::string, TextFile::ReadFailure> read = TextFile::read(desktopFile);
    if (!read) {
        logger.error("Not opening " + file + ": it cannot be read.");
        return false;
    }
    const DesktopEntryParse parsed = DesktopEntry::parse(read.value());
    if (!parsed.entry || !parsed.entry->hasGroup(mainGroup)) {
        logger.error("Not opening " + file + ": it is not a desktop file.");
        return false;
    }
    const DesktopEntry& entry = *parsed.entry;
    // A missing Icon or Name becomes an empty string, so neither stops the launch.
    const DesktopExec::Expansion expansion{entry.string(mainGroup, "Icon").value_or(""),
                                           entry.string(mainGroup, "Name").value_or(""), file};
    const std::optional<std::vector<std::string>> command =
        DesktopExec::split(entry.string(mainGroup, "Exec").value_or(""), expansion);
    if (!command) {
        logger.error("Not starting " + file + ": its Exec line is not valid.");
        return false;
    }
    QStringList arguments;
    // The first element is the program, the rest its arguments: [a, b, c] starts a with b and c.
    // begin() + 1 and front() both need a list of at least one element.
    for (auto argument = command->begin() + 1; argument != command->end(); ++argument) {
        arguments << QString::fromStdString(*argument);
    }
    const QString workingFolder = QString::fromStdString(entry.string(mainGroup, "Path").value_or(""));
    // An empty working folder makes the new process inherit ours. True means that the process was
    // started, not that it went on to run well.
    if (!QProcess::startDetached(QString::fromStdString(command->front()), arguments, workingFolder)) {
        logger.error("Could not start " + command->front() + " for " + file + ".");
        return false;
    }
    return true;
}

} // namespace lumeno::platform
