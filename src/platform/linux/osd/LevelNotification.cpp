/*
 * Shows a level in one notification bubble, holding further levels back until the server has
 * answered the last call. show() sends at once or, while a reply is awaited, keeps just the newest
 * content; sent() takes the bubble's number from the reply and then carries out the close or show
 * that came meanwhile. That number lets the next call replace the bubble.
 */
#include "platform/linux/osd/LevelNotification.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <chrono>

namespace lumeno::platform {

namespace {

using namespace std::chrono_literals;

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
// The icon theme's name for a screen's brightness, as the desktops' own
// brightness pop-ups use it.
const QString icon = QStringLiteral("display-brightness-symbolic");
// As long as the title stays beside the icon. Lumeno closes the bubble
// itself at that moment; the server's own expiry only matters when Lumeno
// cannot (it was ended in between).
constexpr std::chrono::milliseconds expiresAfter = 1500ms;

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(service, path, service, method);
}

} // namespace

LevelNotification::LevelNotification(QDBusConnection sessionBus, QString applicationName, QString desktopEntry,
                                     Logger logger)
    : bus(std::move(sessionBus)), applicationName(std::move(applicationName)), desktopEntry(std::move(desktopEntry)),
      logger(std::move(logger)), context(std::make_unique<QObject>())
{
}

LevelNotification::~LevelNotification() = default;

void LevelNotification::show(Content content)
{
    // A new level cancels a close still waiting, and close() drops a level still waiting, so the
    // last of the two called wins.
    closeWhenSent = false;
    if (sending) {
        // With 40, 50 and 60 shown before the first reply, 40 is sent, 50 is overwritten here, and
        // 60 follows under the number 40 got.
        next = std::move(content);
        return;
    }
    send(content);
}

void LevelNotification::close()
{
    next.reset();
    if (sending) {
        closeWhenSent = true;
        return;
    }
    if (id == 0) {
        return;
    }
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << id;
    bus.send(message);
    id = 0;
}

void LevelNotification::forget()
{
    // A reply still on its way carries the old generation, so sent() ignores it and the old
    // server's number cannot come back.
    ++generation;
    id = 0;
    sending = false;
    next.reset();
    closeWhenSent = false;
}

void LevelNotification::useBus(QDBusConnection sessionBus)
{
    forget();
    bus = std::move(sessionBus);
}

void LevelNotification::send(const Content& content)
{
    QDBusMessage message = call(QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("value"), content.percent},
        // Not kept in the server's history: it is gone the moment it matters.
        {QStringLiteral("transient"), true},
        {QStringLiteral("desktop-entry"), desktopEntry},
    };
    // Order and types must fit the Notify signature: the bubble to replace is an unsigned number,
    // where 0 opens a new one, and the timeout is a signed count of milliseconds.
    message << applicationName << id << icon << content.summary << content.body << QStringList() << hints
            << static_cast<int>(expiresAfter.count());
    sending = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), context.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context.get(),
                     [this, sentInGeneration = generation](QDBusPendingCallWatcher* done) {
                         sent(done, sentInGeneration);
                     });
}

void LevelNotification::sent(QDBusPendingCallWatcher* call, int sentInGeneration)
{
    call->deleteLater();
    if (sentInGeneration != generation) {
        return;
    }
    // Cleared before the follow-ups below, or close() would only postpone itself again.
    sending = false;
    const QDBusPendingReply<std::uint32_t> reply = *call;
    if (reply.isError()) {
        // Without a number the next show opens a new bubble. Only the first failure is logged;
        // forget() does not change that.
        id = 0;
        if (!reportedFailure) {
            reportedFailure = true;
            logger.error("The notification server did not show the level: " + reply.error().message().toStdString());
        }
    } else {
        id = reply.value();
    }
    if (closeWhenSent) {
        closeWhenSent = false;
        close();
    } else if (next) {
        Content content = std::move(*next);
        next.reset();
        send(content);
    }
}

} // namespace lumeno::platform
