/*
 * Asks the desktop portal for three keyboard settings at once and turns the replies into one
 * repeat rate. Each reading has its own shared record, which the three reply handlers fill in
 * whatever order they arrive; the last one hands the finished rate to the callback. A change
 * signal for one of the keys only triggers a new reading of all three. The callback has to be set
 * before anything subscribes, since subscribing may call it.
 */
#include "platform/linux/portal/KeyRepeatSettings.h"

#include "platform/linux/portal/PortalNames.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <memory>

namespace lumeno::platform::portal {

namespace {

const QString keyboardNamespace = QStringLiteral("org.gnome.desktop.peripherals.keyboard");

// Read() answers a variant, which portals before version 2 of Settings wrap
// in one more.
QVariant unwrapped(QVariant value)
{
    // A doubly wrapped value takes two passes; the bound stops the loop after four layers whatever
    // the reply holds.
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

// The count must match the number of questions read() asks, or the rate comes too early or never.
// A field left empty gets the fallback.
struct Answers {
    std::optional<bool> repeats;
    std::optional<std::uint32_t> delay;
    std::optional<std::uint32_t> interval;
    int outstanding = 3;
    std::function<void(KeyRepeatRate)> done;
};

} // namespace

KeyRepeatRate keyRepeatFrom(std::optional<bool> repeats, std::optional<std::uint32_t> delayMilliseconds,
                            std::optional<std::uint32_t> intervalMilliseconds)
{
    KeyRepeatRate rate = fallbackKeyRepeat;
    if (repeats) {
        rate.repeats = *repeats;
    }
    // Zero counts as absent: a delay of 0 with an interval of 30 gives 600 ms, then 30 ms.
    if (delayMilliseconds && *delayMilliseconds > 0) {
        rate.delay = std::chrono::milliseconds(*delayMilliseconds);
    }
    if (intervalMilliseconds && *intervalMilliseconds > 0) {
        rate.interval = std::chrono::milliseconds(*intervalMilliseconds);
    }
    return rate;
}

KeyRepeatSettings::~KeyRepeatSettings()
{
    unsubscribe();
}

void KeyRepeatSettings::follow(std::function<void(KeyRepeatRate)> changed)
{
    onRate = std::move(changed);
    subscribe();
}

void KeyRepeatSettings::moveTo(QDBusConnection fresh)
{
    // Must come before the swap, because it disconnects from whatever connection the member holds.
    unsubscribe();
    connection = std::move(fresh);
    // Before follow() there is no callback to report to, so only the connection changes.
    if (onRate) {
        subscribe();
    }
}

void KeyRepeatSettings::subscribe()
{
    // Without a bus the callback still gets a rate, synchronously, before follow() or moveTo()
    // returns.
    if (!connection.isConnected()) {
        onRate(fallbackKeyRepeat);
        return;
    }
    // Subscribed before reading, so a change made while the reading is under way brings another
    // one.
    following = connection.connect(QString(service), QString(objectPath), QString(settings),
                                   QStringLiteral("SettingChanged"), this,
                                   SLOT(settingChanged(QDBusMessage)));
    read();
}

void KeyRepeatSettings::unsubscribe()
{
    if (following) {
        connection.disconnect(QString(service), QString(objectPath), QString(settings), QStringLiteral("SettingChanged"),
                              this, SLOT(settingChanged(QDBusMessage)));
        following = false;
    }
}

void KeyRepeatSettings::settingChanged(const QDBusMessage& message)
{
    // SettingChanged(s namespace, s key, v value)
    const QVariantList arguments = message.arguments();
    // The new value is not used, so namespace and key are enough.
    if (arguments.size() < 2) {
        return;
    }
    const QString group = arguments.at(0).toString();
    const QString key = arguments.at(1).toString();
    if (group == keyboardNamespace &&
        (key == QLatin1String("repeat") || key == QLatin1String("delay") || key == QLatin1String("repeat-interval"))) {
        read();
    }
}

void KeyRepeatSettings::read()
{
    auto answers = std::make_shared<Answers>();
    answers->done = onRate;
    const auto ask = [&](const QString& key, std::function<void(Answers&, const QVariant&)> take) {
        QDBusMessage call = QDBusMessage::createMethodCall(QString(service), QString(objectPath), QString(settings),
                                                           QStringLiteral("Read"));
        call << keyboardNamespace << key;
        // As children of this object the watchers go with it, and no reply reaches it afterwards.
        auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answers, take = std::move(take)] {
            watcher->deleteLater();
            const QDBusMessage reply = watcher->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                take(*answers, unwrapped(reply.arguments().constFirst()));
            }
            // Errors and empty replies count too, so one failed key cannot hold back the others.
            if (--answers->outstanding == 0) {
                answers->done(keyRepeatFrom(answers->repeats, answers->delay, answers->interval));
            }
        });
    };
    ask(QStringLiteral("repeat"), [](Answers& a, const QVariant& value) {
        // The exact type is required, as QVariant would otherwise convert, say, a string.
        if (value.metaType() == QMetaType::fromType<bool>()) {
            a.repeats = value.toBool();
        }
    });
    ask(QStringLiteral("delay"), [](Answers& a, const QVariant& value) {
        if (value.metaType() == QMetaType::fromType<uint>()) {
            a.delay = value.toUInt();
        }
    });
    ask(QStringLiteral("repeat-interval"), [](Answers& a, const QVariant& value) {
        if (value.metaType() == QMetaType::fromType<uint>()) {
            a.interval = value.toUInt();
        }
    });
}

} // namespace lumeno::platform::portal
