#include "platform/linux/session/DesktopApplicationLauncher.h"

#include "platform/linux/session/ExecCommand.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace lumeno::platform {

DesktopApplicationLauncher::DesktopApplicationLauncher(Logger logger) : logger(std::move(logger))
{
}

bool DesktopApplicationLauncher::launch(const DesktopEntryFile& entry) const
{
    const std::string file = entry.file().string();
    const ExecCommand::Context context{entry.value("Name").value_or(""), entry.value("Icon").value_or(""), file};
    const std::optional<std::vector<std::string>> command = ExecCommand::split(entry.value("Exec").value_or(""), context);
    if (!command) {
        logger.error("Not starting " + file + ": its Exec line is not valid.");
        return false;
    }
    QStringList arguments;
    for (auto argument = command->begin() + 1; argument != command->end(); ++argument) {
        arguments << QString::fromStdString(*argument);
    }
    const QString workingFolder = QString::fromStdString(entry.value("Path").value_or(""));
    if (!QProcess::startDetached(QString::fromStdString(command->front()), arguments, workingFolder)) {
        logger.error("Could not start " + command->front() + " for " + file + ".");
        return false;
    }
    return true;
}

} // namespace lumeno::platform
