#include "platform/linux/tray/LinuxStatusItem.h"

#include "platform/linux/bus/SessionConnection.h"
#include "platform/linux/tray/BundledIcons.h"
#include "platform/linux/tray/DBusMenuExporter.h"
#include "platform/linux/tray/FallbackTrayIcon.h"
#include "platform/linux/tray/LinuxImage.h"
#include "platform/linux/tray/LinuxMenu.h"
#include "platform/linux/tray/StatusNotifierObject.h"
#include "platform/linux/tray/StatusNotifierRegistration.h"

#include <QMetaObject>
#include <QPoint>
#include <QSystemTrayIcon>

namespace lumeno::platform {

namespace {

// Where watchers look for the item of a registered name.
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString menuPath = QStringLiteral("/StatusNotifierItem/Menu");
// What the item is about, for panels that group items.
const QString category = QStringLiteral("Hardware");
// What hosts show while the item asks for attention.
const QString attentionIcon = QStringLiteral("lumeno-attention-symbolic");

} // namespace

// What the item puts on one connection to the session bus. A bus that goes
// takes the item's name and objects with it, so they are made anew on the
// next one.
struct LinuxStatusItem::OnBus {
    OnBus(const QDBusConnection& connection, const QString& serviceName, StatusNotifierIdentity identity,
          const Logger& logger)
        : exporter(connection, menuPath, logger),
          notifier(connection, itemPath, std::move(identity), logger),
          registration(connection, serviceName, logger)
    {
    }

    DBusMenuExporter exporter;
    StatusNotifierObject notifier;
    // Last: the item leaves the panel before anything it shows goes away.
    StatusNotifierRegistration registration;
};

LinuxStatusItem::LinuxStatusItem(QDBusConnection connection, const Names& names, const BundledIcons& icons,
                                 Logger logger, double length)
    : renderer(icons),
      logger(logger),
      names(names),
      iconThemePath(icons.themePath()),
      itemLength(length)
{
    if (iconThemePath.isEmpty()) {
        logger.error("Lumeno's icons are missing from its installation; panels will show the item without them.");
    }
    statusButton.onChange = [this] { scheduleRefresh(); };
    putOnBus(std::move(connection));
}

LinuxStatusItem::~LinuxStatusItem() = default;

const StatusItemAppearance& LinuxStatusItem::appearance() const
{
    return onBus->notifier.appearance();
}

void LinuxStatusItem::follow(const SessionConnection& session)
{
    session.follow(receiver, [this](QDBusConnection connection) { putOnBus(std::move(connection)); });
}

void LinuxStatusItem::putOnBus(QDBusConnection connection)
{
    // The old objects let go of the old connection before the new ones are
    // made: the item's paths are free for them.
    onBus.reset();
    onBus = std::make_unique<OnBus>(
        connection, names.serviceName,
        StatusNotifierIdentity{names.id, category, iconThemePath, menuPath, attentionIcon,
                               renderer.pixmaps(attentionIcon)},
        logger);
    onBus->notifier.onMenuRequested = [this](int x, int y) { mirror.widget().popup(QPoint(x, y)); };
    QObject::connect(&onBus->registration, &StatusNotifierRegistration::registeredChanged, &onBus->registration,
                     [this](bool registered) { watcherRegistration(registered); });
    onBus->exporter.setMenu(menu.get());
    refresh();
}

void LinuxStatusItem::setMenu(std::unique_ptr<Menu> value)
{
    std::unique_ptr<LinuxMenu> linuxMenu;
    if (value) {
        auto* cast = dynamic_cast<LinuxMenu*>(value.get());
        if (cast == nullptr) {
            logger.error("A menu from another platform was attached to the status item; it is not shown.");
            return;
        }
        value.release();
        linuxMenu.reset(cast);
    }
    // The faces let go of the old menu before it goes.
    onBus->exporter.setMenu(linuxMenu.get());
    mirror.setMenu(linuxMenu.get());
    menu = std::move(linuxMenu);
    if (menu) {
        menu->onItemChanged = [this](int id) {
            onBus->exporter.itemChanged(id);
            mirror.itemChanged(id);
        };
        menu->onLayoutChanged = [this] {
            onBus->exporter.layoutChanged();
            mirror.layoutChanged();
        };
    }
}

bool LinuxStatusItem::isVisible() const
{
    // The fallback exists exactly while no watcher holds the item; until the
    // watcher's answer is in, the item is taken to be shown.
    return !fallback || QSystemTrayIcon::isSystemTrayAvailable();
}

StatusItemAppearance LinuxStatusItem::currentAppearance()
{
    StatusItemAppearance appearance;
    const auto* image = dynamic_cast<const LinuxImage*>(statusButton.image());
    appearance.title = QString::fromStdString(statusButton.accessibilityLabel());
    // Without an image the item would be an empty spot on the panel.
    appearance.iconName =
        image != nullptr ? image->iconName(statusButton.appearsDisabled()) : QStringLiteral("lumeno-brightness-symbolic");
    appearance.iconPixmaps = renderer.pixmaps(appearance.iconName);
    appearance.toolTip.iconName = appearance.iconName;
    appearance.toolTip.title = QString::fromStdString(statusButton.toolTip());
    appearance.toolTip.text = QString::fromStdString(statusButton.accessibilityValue());
    if (statusButton.imagePosition() == ImagePosition::imageLeading) {
        appearance.label = QString::fromStdString(statusButton.title());
    }
    appearance.labelGuide = names.labelGuide;
    return appearance;
}

void LinuxStatusItem::scheduleRefresh()
{
    if (refreshScheduled) {
        return;
    }
    refreshScheduled = true;
    // Once the program's turn is over: it changes several things in a row
    // (an image, then its template flag), and panels should hear of the
    // result once.
    QMetaObject::invokeMethod(&receiver, [this] { refresh(); }, Qt::QueuedConnection);
}

void LinuxStatusItem::refresh()
{
    refreshScheduled = false;
    const StatusItemAppearance appearance = currentAppearance();
    onBus->notifier.setAppearance(appearance);
    if (fallback) {
        fallback->setAppearance(appearance);
    }
}

void LinuxStatusItem::watcherRegistration(bool registered)
{
    if (registered) {
        if (fallback) {
            // Qt's icon waits for a tray even where there is none: only say
            // it moves when it was in one.
            logger.notice(QSystemTrayIcon::isSystemTrayAvailable()
                              ? "A StatusNotifierWatcher appeared; the status item moves from the system tray to it."
                              : "A StatusNotifierWatcher appeared; the status item shows in it.");
            fallback.reset();
        }
        return;
    }
    if (fallback) {
        return;
    }
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        logger.notice("No StatusNotifierWatcher on the session bus; the status item shows in the system tray.");
    } else {
        logger.error("No StatusNotifierWatcher and no system tray: Lumeno runs without a status item. Launch "
                     "Lumeno again to open its menu in a window.");
    }
    // Also without a tray now: Qt's tray icon shows as soon as a tray appears.
    fallback = std::make_unique<FallbackTrayIcon>(mirror, renderer);
    fallback->setAppearance(onBus->notifier.appearance());
}

} // namespace lumeno::platform
