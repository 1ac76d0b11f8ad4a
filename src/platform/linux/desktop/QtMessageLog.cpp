#include "platform/linux/desktop/QtMessageLog.h"

#include <QString>

#include <atomic>
#include <cstring>

namespace lumeno::platform {

namespace {

// Qt takes a plain function as its message handler, so the handler finds
// the log it writes to here. Qt may call it from any thread.
std::atomic<QtMessageLog*> installedLog{nullptr};

// What Qt calls messages without a category of their own.
constexpr const char* qtDefaultCategory = "default";
constexpr const char* uncategorized = "qt";

LogLevel levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogLevel::debug;
    case QtInfoMsg:
        return LogLevel::info;
    case QtWarningMsg:
    case QtCriticalMsg:
        return LogLevel::error;
    case QtFatalMsg:
        return LogLevel::fault;
    }
    return LogLevel::error;
}

} // namespace

QtMessageLog::QtMessageLog(LogSink& sink, std::string subsystem)
    : sink(sink), subsystem(std::move(subsystem)), previousLog(installedLog.exchange(this))
{
    previousHandler = qInstallMessageHandler(&QtMessageLog::handle);
}

QtMessageLog::~QtMessageLog()
{
    qInstallMessageHandler(previousHandler);
    installedLog.store(previousLog);
}

void QtMessageLog::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (const QtMessageLog* log = installedLog.load()) {
        log->write(type, context.category, message);
    }
}

void QtMessageLog::write(QtMsgType type, const char* category, const QString& message) const
{
    const bool named = category != nullptr && std::strcmp(category, qtDefaultCategory) != 0;
    const std::string text = message.toStdString();
    sink.write({subsystem, named ? category : uncategorized, levelOf(type), text});
}

} // namespace lumeno::platform
