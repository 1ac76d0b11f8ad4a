#include "platform/linux/osd/PlasmaOsd.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace lumeno::platform {

PlasmaOsd::PlasmaOsd(QDBusConnection sessionBus, Logger logger)
    : bus(std::move(sessionBus)), logger(std::move(logger)), context(std::make_unique<QObject>())
{
}

PlasmaOsd::~PlasmaOsd() = default;

void PlasmaOsd::showBrightness(int percent)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/kde/osdService"),
                                                       QStringLiteral("org.kde.osdService"),
                                                       QStringLiteral("brightnessChanged"));
    call << percent;
    // Never start a plasmashell just for this: the name had an owner when
    // the route was chosen, and one that went away is watched for.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context.get(), [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<> reply = *done;
        // Once: a person pressing the keys would fill the log otherwise.
        if (reply.isError() && !reportedFailure) {
            reportedFailure = true;
            logger.error("KDE Plasma's on-screen display did not take the level: " +
                         reply.error().message().toStdString());
        }
    });
}

} // namespace lumeno::platform
