#pragma once

#include "platform/Logging.h"

#include <QtGlobal>

#include <string>

namespace lumeno::platform {

// Sends Qt's own messages (its warnings about D-Bus, X11, fonts …) into
// Lumeno's log while it lives, each under its Qt category ("qt.qpa.xcb";
// "qt" for uncategorized ones), so they read like every other line of the
// program's log instead of appearing bare on standard error.
class QtMessageLog {
public:
    // `sink` must outlive this object.
    QtMessageLog(LogSink& sink, std::string subsystem);
    // Puts back whatever handled Qt's messages before.
    ~QtMessageLog();
    QtMessageLog(const QtMessageLog&) = delete;
    QtMessageLog& operator=(const QtMessageLog&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void write(QtMsgType type, const char* category, const QString& message) const;

    LogSink& sink;
    std::string subsystem;
    QtMessageHandler previousHandler;
    QtMessageLog* previousLog;
};

} // namespace lumeno::platform
