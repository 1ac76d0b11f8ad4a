#include "platform/linux/tray/StatusNotifierRegistration.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRegularExpression>

namespace lumeno::platform {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
// RequestName's flag and answer, as the D-Bus message bus defines them.
constexpr uint doNotQueue = 0x4;
constexpr uint primaryOwner = 1;
// Enough for a host that lost a race to take the item on a later try; a host
// that drops it every time is left alone after that.
constexpr int mostRegistrationsAfterDrops = 3;

// Runs `answered` with the call's reply on the main thread; the reply never
// arrives after `context` is gone.
template <typename Answered>
void whenAnswered(QObject* context, const QDBusPendingCall& call, Answered answered)
{
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, answered = std::move(answered)] {
                         watcher->deleteLater();
                         answered(QDBusMessage(watcher->reply()));
                     });
}

} // namespace

StatusNotifierRegistration::StatusNotifierRegistration(QDBusConnection connection, QString serviceName, Logger logger)
    : connection(std::move(connection)),
      serviceName(std::move(serviceName)),
      logger(std::move(logger)),
      watcherWatch(watcherService, this->connection, QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(&watcherWatch, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) { watcherOwnerChanged(newOwner); });
    this->connection.connect(watcherService, watcherPath, watcherService,
                             QStringLiteral("StatusNotifierItemUnregistered"), this,
                             SLOT(itemUnregistered(QString)));

    QDBusMessage request =
        QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("RequestName"));
    request << this->serviceName << doNotQueue;
    whenAnswered(this, this->connection.asyncCall(request), [this](const QDBusMessage& reply) {
        nameRequestAnswered(reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                            reply.arguments().at(0).toUInt() == primaryOwner);
    });

    QDBusMessage owner =
        QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("GetNameOwner"));
    owner << watcherService;
    whenAnswered(this, this->connection.asyncCall(owner), [this](const QDBusMessage& reply) {
        const bool present = reply.type() == QDBusMessage::ReplyMessage;
        watcherOwnerChanged(present ? reply.arguments().value(0).toString() : QString());
    });
}

StatusNotifierRegistration::~StatusNotifierRegistration()
{
    // Watchers drop the item when its name goes; nobody waits for the answer.
    if (nameSettled && registeredName == serviceName) {
        QDBusMessage release =
            QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("ReleaseName"));
        release << serviceName;
        connection.send(release);
    }
}

void StatusNotifierRegistration::nameRequestAnswered(bool owned)
{
    nameSettled = true;
    registeredName = connection.baseService();
    if (!owned) {
        logger.error("The status item's bus name " + serviceName.toStdString() +
                     " could not be had; hosts that look for items by name will not find it.");
    }
    if (watcherPresent) {
        registerWithWatcher();
    }
}

void StatusNotifierRegistration::watcherOwnerChanged(const QString& owner)
{
    watcherPresent = !owner.isEmpty();
    dropsByThisWatcher = 0;
    ++attempt;
    if (!watcherPresent) {
        report(false);
        return;
    }
    if (nameSettled) {
        registerWithWatcher();
    }
}

void StatusNotifierRegistration::registerWithWatcher()
{
    // The unique name, not the well-known one: GNOME's AppIndicator
    // extension follows an item registered by a well-known name with a name
    // watcher whose first report clears the Id and Menu it has just read,
    // and a second later drops the item when the cleared values no longer
    // compare; that happens whenever our answer beats the watcher's report.
    // A unique name it follows by the owner alone, and every host accepts
    // one.
    const int thisAttempt = ++attempt;
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << registeredName;
    whenAnswered(this, connection.asyncCall(call), [this, thisAttempt](const QDBusMessage& reply) {
        if (thisAttempt != attempt) {
            return;
        }
        if (reply.type() != QDBusMessage::ReplyMessage) {
            logger.error("The panel's StatusNotifierWatcher refused the status item: " +
                         reply.errorMessage().toStdString());
            report(false);
            return;
        }
        report(true);
    });
}

bool StatusNotifierRegistration::namesThisItem(const QString& item) const
{
    const qsizetype end = item.indexOf(QRegularExpression(QStringLiteral("[/@]")));
    const QString busName = end < 0 ? item : item.left(end);
    return busName == registeredName || busName == serviceName;
}

void StatusNotifierRegistration::itemUnregistered(const QString& item)
{
    // Our own leaving (a watcher that ends) is not a drop.
    if (!registered() || !watcherPresent || !namesThisItem(item)) {
        return;
    }
    if (dropsByThisWatcher == mostRegistrationsAfterDrops) {
        logger.error("The panel's StatusNotifierWatcher keeps dropping the status item; Lumeno stops registering "
                     "it again.");
        ++dropsByThisWatcher;
        report(false);
        return;
    }
    if (dropsByThisWatcher > mostRegistrationsAfterDrops) {
        return;
    }
    if (dropsByThisWatcher == 0) {
        logger.notice("The panel's StatusNotifierWatcher dropped the status item while Lumeno runs; registering "
                      "it again.");
    }
    ++dropsByThisWatcher;
    registerWithWatcher();
}

void StatusNotifierRegistration::report(bool value)
{
    if (reported == value) {
        return;
    }
    reported = value;
    if (value) {
        logger.notice("The status item is registered with the panel's StatusNotifierWatcher.");
    }
    emit registeredChanged(value);
}

} // namespace lumeno::platform
