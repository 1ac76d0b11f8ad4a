/*
 * Runs a command-line tool and returns its success and both output streams, blocking the caller
 * meanwhile. A tool that cannot start or overruns the time limit gives a failed outcome, with a
 * message of Lumeno's own as its errors.
 */
#include "platform/linux/handover/SettingsTool.h"

#include <QProcess>
#include <QStringList>

namespace lumeno::platform::handover {

namespace {

std::string withoutFinalNewline(const QByteArray& bytes)
{
    std::string text = bytes.toStdString();
    // Takes off one newline only: a printed "true" plus newline becomes "true", while a value that
    // itself ends in a newline keeps that one.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

} // namespace

SettingsTool::Outcome SettingsTool::run(const std::vector<std::string>& arguments) const
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(arguments.size()));
    for (const std::string& argument : arguments) {
        list.append(QString::fromStdString(argument));
    }
    QProcess process;
    process.start(QString::fromStdString(program), list, QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        return {false, {}, program + " could not be started: " + process.errorString().toStdString()};
    }
    const int milliseconds = static_cast<int>(std::chrono::milliseconds(timeout).count());
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        // Lets the killed process end before the QProcess is destroyed.
        process.waitForFinished();
        return {false, {}, program + " did not finish in time"};
    }
    // The exit code means something only after a normal exit, so both are checked.
    const bool succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return {succeeded, withoutFinalNewline(process.readAllStandardOutput()),
            withoutFinalNewline(process.readAllStandardError())};
}

} // namespace lumeno::platform::handover
