/*
 * Builds status items that share one icon set, logger and identifier but each own a distinct bus
 * name. Without a followed session an item stays on the connection given at construction; with one
 * it starts on the session's current connection and then follows it.
 */
#include "platform/linux/tray/LinuxStatusBar.h"

#include "platform/linux/bus/SessionConnection.h"
#include "platform/linux/tray/LinuxStatusItem.h"
#include "platform/Bundle.h"

#include <QCoreApplication>

namespace lumeno::platform {

namespace {

constexpr const char* logCategory = "tray";

} // namespace

LinuxStatusBar::LinuxStatusBar(QDBusConnection sessionBus, const Bundle& bundle, LogSink& logSink, QString labelGuide)
    : connection(std::move(sessionBus)),
      icons(bundle),
      logger(logSink, bundle.identifier(), logCategory),
      identifier(QString::fromStdString(bundle.identifier())),
      labelGuide(std::move(labelGuide))
{
}

std::unique_ptr<StatusItem> LinuxStatusBar::makeStatusItem(double length)
{
    // Raised before the name is built, so in process 4321 the first item is
    // org.kde.StatusNotifierItem-4321-1 and the second ends in -2.
    ++itemsMade;
    // The name the StatusNotifierItem protocol asks items to own.
    const LinuxStatusItem::Names names{
        QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(itemsMade),
        identifier,
        labelGuide,
    };
    if (!moves) {
        return std::make_unique<LinuxStatusItem>(connection, names, icons, logger, length);
    }
    auto item = std::make_unique<LinuxStatusItem>(moves->current(), names, icons, logger, length);
    item->follow(*moves);
    return item;
}

} // namespace lumeno::platform
