#include "platform/linux/portal/GlobalShortcutsClient.h"

#include "platform/linux/portal/BoundShortcut.h"
#include "platform/linux/portal/PortalHandles.h"
#include "platform/linux/portal/PortalNames.h"
#include "platform/linux/portal/PortalRequest.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <algorithm>
#include <utility>

namespace lumeno::platform::portal {

namespace {

// BindShortcuts' a(sa{sv}): each shortcut's id and what the dialog shows.
using ShortcutList = QList<QPair<QString, QVariantMap>>;

const QString busService = QStringLiteral("org.freedesktop.DBus");

const QString descriptionKey = QStringLiteral("description");

std::optional<BrightnessDirection> directionOf(const QString& id)
{
    if (id == QLatin1String(GlobalShortcutsClient::upShortcutId)) {
        return BrightnessDirection::up;
    }
    if (id == QLatin1String(GlobalShortcutsClient::downShortcutId)) {
        return BrightnessDirection::down;
    }
    return std::nullopt;
}

// The bus's own answer for a name, interface or method nobody serves.
bool isAbsent(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownProperty:
        return true;
    default:
        return false;
    }
}

} // namespace

const char* describe(ShortcutsState state)
{
    switch (state) {
    case ShortcutsState::searching:
        return "looking for the desktop portal";
    case ShortcutsState::noPortal:
        return "no desktop portal with global shortcuts";
    case ShortcutsState::notApproved:
        return "not approved yet";
    case ShortcutsState::asking:
        return "asking the person";
    case ShortcutsState::declined:
        return "declined";
    case ShortcutsState::failed:
        return "failed";
    case ShortcutsState::unbound:
        return "approved, but not bound by the desktop";
    case ShortcutsState::withoutKeys:
        return "registered, but without a key";
    case ShortcutsState::bound:
        return "bound";
    case ShortcutsState::closed:
        return "session closed by the portal";
    }
    return "unknown";
}

void GlobalShortcutsClient::DeleteLater::operator()(QObject* object) const
{
    object->deleteLater();
}

GlobalShortcutsClient::GlobalShortcutsClient(QDBusConnection connection, Settings settings, Logger logger)
    : connection(std::move(connection)), settings(std::move(settings)), logger(std::move(logger))
{
    qDBusRegisterMetaType<QPair<QString, QVariantMap>>();
    qDBusRegisterMetaType<ShortcutList>();
}

GlobalShortcutsClient::~GlobalShortcutsClient()
{
    forgetOwner();
}

void GlobalShortcutsClient::start()
{
    if (!connection.isConnected()) {
        logger.error("No session bus, so no desktop portal: bind the brightness keys to \"lumeno step up\" and "
                     "\"lumeno step down\" in the desktop's own settings.");
        setState(ShortcutsState::noPortal);
        return;
    }
    ownerWatch.reset(new QDBusServiceWatcher(QString(service), connection, QDBusServiceWatcher::WatchForOwnerChange));
    connect(ownerWatch.get(), &QDBusServiceWatcher::serviceOwnerChanged, this, &GlobalShortcutsClient::ownerChanged);
    search();
}

void GlobalShortcutsClient::search()
{
    setState(ShortcutsState::searching);
    // Asked by its well-known name first, which starts a portal that is
    // activatable but not running yet; only then is its owner known.
    QDBusMessage versionCall = QDBusMessage::createMethodCall(QString(service), QString(objectPath),
                                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                                              QStringLiteral("Get"));
    versionCall << QString(globalShortcuts) << QStringLiteral("version");
    callAsync(versionCall, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            logger.notice("The desktop portal offers no global shortcuts (" + reply.errorMessage().toStdString() +
                          "); bind the brightness keys to \"lumeno step up\" and \"lumeno step down\" instead.");
            wantsBinding = false;
            setState(ShortcutsState::noPortal);
            return;
        }
        if (!reply.arguments().isEmpty()) {
            version = reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
        }
        QDBusMessage ownerCall = QDBusMessage::createMethodCall(busService, QStringLiteral("/org/freedesktop/DBus"),
                                                                busService, QStringLiteral("GetNameOwner"));
        ownerCall << QString(service);
        callAsync(ownerCall, [this](const QDBusMessage& ownerReply) {
            if (ownerReply.type() == QDBusMessage::ErrorMessage || ownerReply.arguments().isEmpty()) {
                wantsBinding = false;
                setState(ShortcutsState::noPortal);
                return;
            }
            adoptOwner(ownerReply.arguments().constFirst().toString());
        });
    });
}

void GlobalShortcutsClient::callAsync(const QDBusMessage& call, std::function<void(const QDBusMessage&)> handle)
{
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    const std::uint64_t generation = ownerGeneration;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation, handle = std::move(handle)] {
                watcher->deleteLater();
                if (generation == ownerGeneration) {
                    handle(watcher->reply());
                }
            });
}

QDBusMessage GlobalShortcutsClient::portalCall(const QString& interface, const QString& method) const
{
    return QDBusMessage::createMethodCall(owner, QString(objectPath), interface, method);
}

void GlobalShortcutsClient::ownerChanged(const QString&, const QString&, const QString& newOwner)
{
    if (newOwner == owner) {
        return;
    }
    const bool wasRunning = !owner.isEmpty();
    forgetOwner();
    if (newOwner.isEmpty()) {
        if (wasRunning) {
            logger.notice("The desktop portal went away; the brightness shortcuts are gone with it.");
        }
        setState(ShortcutsState::noPortal);
        return;
    }
    if (currentState != ShortcutsState::searching) {
        logger.notice("The desktop portal started anew; opening a new shortcuts session.");
    }
    setState(ShortcutsState::searching);
    adoptOwner(newOwner);
}

void GlobalShortcutsClient::forgetOwner()
{
    dropSession();
    if (!owner.isEmpty()) {
        const QString path(objectPath);
        const QString interface(globalShortcuts);
        connection.disconnect(owner, path, interface, QStringLiteral("Activated"), this,
                              SLOT(activated(QDBusMessage)));
        connection.disconnect(owner, path, interface, QStringLiteral("Deactivated"), this,
                              SLOT(deactivated(QDBusMessage)));
        connection.disconnect(owner, path, interface, QStringLiteral("ShortcutsChanged"), this,
                              SLOT(shortcutsChanged(QDBusMessage)));
    }
    owner.clear();
    version.reset();
    stableSessionRefused = false;
    // Replies still on their way come from the old portal.
    ++ownerGeneration;
}

void GlobalShortcutsClient::adoptOwner(const QString& newOwner)
{
    if (newOwner == owner) {
        return;
    }
    owner = newOwner;
    // Subscribed by the owner's unique name: a signal of the same shape from
    // anyone else never reaches us.
    const QString path(objectPath);
    const QString interface(globalShortcuts);
    connection.connect(owner, path, interface, QStringLiteral("Activated"), this, SLOT(activated(QDBusMessage)));
    connection.connect(owner, path, interface, QStringLiteral("Deactivated"), this, SLOT(deactivated(QDBusMessage)));
    connection.connect(owner, path, interface, QStringLiteral("ShortcutsChanged"), this,
                       SLOT(shortcutsChanged(QDBusMessage)));
    if (version) {
        registerApplication();
    } else {
        queryVersion();
    }
}

void GlobalShortcutsClient::queryVersion()
{
    // Only a portal that has the interface gets a session: a restarted one
    // may be another build, or another backend, than the one before.
    QDBusMessage call = QDBusMessage::createMethodCall(owner, QString(objectPath),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << QString(globalShortcuts) << QStringLiteral("version");
    callAsync(call, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) {
            logger.notice("The desktop portal offers no global shortcuts (" + reply.errorMessage().toStdString() +
                          "); bind the brightness keys to \"lumeno step up\" and \"lumeno step down\" instead.");
            setState(ShortcutsState::noPortal);
            return;
        }
        version = reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
        registerApplication();
    });
}

void GlobalShortcutsClient::registerApplication()
{
    // A host program names its application id before any other portal call,
    // so that the desktop files its shortcuts under the right program. Older
    // portals have no registry; the bus then says so at once.
    QDBusMessage call = portalCall(QString(registry), QStringLiteral("Register"));
    call << settings.applicationId << QVariantMap();
    callAsync(call, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage && !isAbsent(QDBusError(reply))) {
            logger.error("The desktop portal did not register Lumeno's application id: " +
                         reply.errorMessage().toStdString());
        }
        createSession();
    });
}

void GlobalShortcutsClient::createSession()
{
    if (pending || owner.isEmpty()) {
        return;
    }
    // Plasma 5.27's backend outlives a portal that crashed and keeps our old
    // session at the stable path, refusing a new one there: a fresh token
    // then, under a name of its own in the desktop's settings until the
    // next launch.
    const bool stable = !stableSessionRefused;
    const QString token = stable ? QString::fromLatin1(sessionToken) : makeToken();
    const QString expected = sessionPath(connection.baseService(), token);
    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"), token);
    // Named only when the person wants the keys: Plasma 5.27 registers what
    // it is given here without asking.
    const bool carriesShortcuts = wantsBinding || settings.approvedBefore;
    if (carriesShortcuts) {
        options.insert(QStringLiteral("shortcuts"), QVariant::fromValue(shortcutList()));
    }
    startRequest(QStringLiteral("CreateSession"), {}, options,
                 [this, expected, carriesShortcuts, stable](const RequestOutcome& outcome) {
                     if (outcome.response != RequestOutcome::success && stable) {
                         logger.notice("The desktop portal refused Lumeno's usual shortcuts session; opening one "
                                       "under a new name.");
                         stableSessionRefused = true;
                         wantsBinding = wantsBinding || carriesShortcuts;
                         createSession();
                         return;
                     }
                     if (outcome.response != RequestOutcome::success) {
                         fail(QStringLiteral("CreateSession"),
                              outcome.error.isEmpty() ? QStringLiteral("response %1").arg(outcome.response)
                                                      : outcome.error);
                         return;
                     }
                     sessionCarriesShortcuts = carriesShortcuts;
                     sessionCreated(outcome.results, expected);
                 });
}

void GlobalShortcutsClient::closeSession()
{
    QDBusMessage close = QDBusMessage::createMethodCall(owner, sessionHandle, QString(session), QStringLiteral("Close"));
    callAsync(close, [](const QDBusMessage&) {});
    dropSession();
}

QVariant GlobalShortcutsClient::shortcutList() const
{
    const ShortcutList shortcuts{
        {QString::fromLatin1(upShortcutId),
         {{descriptionKey, settings.upDescription},
          {QStringLiteral("preferred_trigger"), QStringLiteral("XF86MonBrightnessUp")}}},
        {QString::fromLatin1(downShortcutId),
         {{descriptionKey, settings.downDescription},
          {QStringLiteral("preferred_trigger"), QStringLiteral("XF86MonBrightnessDown")}}},
    };
    return QVariant::fromValue(shortcuts);
}

void GlobalShortcutsClient::sessionCreated(const QVariantMap& results, const QString& expectedPath)
{
    // Documented as a string; some portals send an object path.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    sessionHandle = handle.metaType() == QMetaType::fromType<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                                : handle.toString();
    if (sessionHandle.isEmpty()) {
        sessionHandle = expectedPath;
    }
    if (!subscribeToSession()) {
        fail(QStringLiteral("CreateSession"), QStringLiteral("cannot follow the session ") + sessionHandle);
        return;
    }
    boundInSession = false;
    if (wantsBinding || settings.approvedBefore) {
        bind();
    } else {
        list();
    }
}

bool GlobalShortcutsClient::subscribeToSession()
{
    sessionSubscribed = connection.connect(owner, sessionHandle, QString(session), QStringLiteral("Closed"), this,
                                           SLOT(sessionClosed(QDBusMessage)));
    return sessionSubscribed;
}

void GlobalShortcutsClient::unsubscribeFromSession()
{
    if (sessionSubscribed) {
        connection.disconnect(owner, sessionHandle, QString(session), QStringLiteral("Closed"), this,
                              SLOT(sessionClosed(QDBusMessage)));
        sessionSubscribed = false;
    }
}

void GlobalShortcutsClient::dropSession()
{
    unsubscribeFromSession();
    pending.reset();
    sessionHandle.clear();
    boundInSession = false;
    sessionCarriesShortcuts = false;
}

void GlobalShortcutsClient::startRequest(const QString& method, QList<QVariant> arguments, QVariantMap options,
                                         std::function<void(const RequestOutcome&)> answer)
{
    pending.reset(new PortalRequest(connection, owner, [this, answer = std::move(answer)](const RequestOutcome& outcome) {
        pending.reset();
        answer(outcome);
        continueWithBinding();
    }));
    options.insert(QStringLiteral("handle_token"), pending->token());
    arguments.append(options);
    QDBusMessage call = portalCall(QString(globalShortcuts), method);
    call.setArguments(arguments);
    pending->follow(connection.asyncCall(call));
}

void GlobalShortcutsClient::bind()
{
    wantsBinding = false;
    boundInSession = true;
    setState(ShortcutsState::asking);
    startRequest(QStringLiteral("BindShortcuts"),
                 {QVariant::fromValue(QDBusObjectPath(sessionHandle)), shortcutList(), QString()}, {},
                 [this](const RequestOutcome& outcome) {
                     switch (outcome.response) {
                     case RequestOutcome::success:
                         // What the reply lists is what the backend meant to
                         // bind; ListShortcuts says what it did.
                         list();
                         return;
                     case RequestOutcome::cancelled:
                         logger.notice("The brightness shortcuts were declined in the desktop's dialog.");
                         rememberApproval(false);
                         setState(ShortcutsState::declined);
                         return;
                     default:
                         fail(QStringLiteral("BindShortcuts"),
                              outcome.error.isEmpty() ? QStringLiteral("response %1").arg(outcome.response)
                                                      : outcome.error);
                         return;
                     }
                 });
}

void GlobalShortcutsClient::configure()
{
    // Version 2 of the portal: the desktop's own dialog for a session that
    // has bound once. Its outcome arrives as ShortcutsChanged.
    QDBusMessage call = portalCall(QString(globalShortcuts), QStringLiteral("ConfigureShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(sessionHandle)) << QString() << QVariantMap();
    callAsync(call, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            logger.error("The desktop portal did not open its shortcut settings: " + reply.errorMessage().toStdString());
        }
    });
}

void GlobalShortcutsClient::list()
{
    startRequest(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(sessionHandle))}, {},
                 [this](const RequestOutcome& outcome) {
                     if (outcome.response != RequestOutcome::success) {
                         fail(QStringLiteral("ListShortcuts"),
                              outcome.error.isEmpty() ? QStringLiteral("response %1").arg(outcome.response)
                                                      : outcome.error);
                         return;
                     }
                     applyShortcuts(outcome.results.value(QStringLiteral("shortcuts")));
                 });
}

void GlobalShortcutsClient::applyShortcuts(const QVariant& value)
{
    const std::optional<std::vector<BoundShortcut>> shortcuts = decodeBoundShortcuts(value);
    if (!shortcuts) {
        fail(QStringLiteral("ListShortcuts"), QStringLiteral("the list of shortcuts cannot be read"));
        return;
    }
    const auto has = [&](const char* id) {
        return std::any_of(shortcuts->begin(), shortcuts->end(),
                           [id](const BoundShortcut& shortcut) { return shortcut.id == QLatin1String(id); });
    };
    if (has(upShortcutId) && has(downShortcutId)) {
        // Plasma registers a shortcut whose key another one holds (its power
        // management's, say) without a key, and says so with an empty
        // trigger. A portal that does not describe triggers is taken at its
        // word.
        const bool keyless = std::any_of(shortcuts->begin(), shortcuts->end(), [](const BoundShortcut& shortcut) {
            return directionOf(shortcut.id) && shortcut.triggerDescription && shortcut.triggerDescription->isEmpty();
        });
        rememberApproval(true);
        if (keyless) {
            if (currentState != ShortcutsState::withoutKeys) {
                logger.notice("The desktop registered Lumeno's brightness shortcuts, but without a key; they can be "
                              "assigned in its shortcut settings.");
            }
            setState(ShortcutsState::withoutKeys);
            return;
        }
        if (currentState != ShortcutsState::bound) {
            logger.notice("The brightness keys are bound through the desktop portal.");
        }
        setState(ShortcutsState::bound);
        return;
    }
    if (currentState == ShortcutsState::bound) {
        logger.notice("The desktop no longer binds both brightness shortcuts to Lumeno.");
        rememberApproval(false);
        setState(ShortcutsState::unbound);
        return;
    }
    if (boundInSession) {
        logger.error("The desktop portal did not bind both brightness shortcuts; another binding of the keys may "
                     "be in the way.");
        rememberApproval(false);
        setState(ShortcutsState::unbound);
        return;
    }
    setState(ShortcutsState::notApproved);
}

void GlobalShortcutsClient::requestBinding()
{
    switch (currentState) {
    case ShortcutsState::searching:
        // Asked before the portal answered: the dialog comes with the session.
        wantsBinding = true;
        return;
    case ShortcutsState::noPortal:
        if (ownerWatch) {
            // The portal exited, or was never started: asked by name, the
            // bus starts it, and the dialog follows once it answers.
            logger.notice("Starting the desktop portal for the brightness shortcuts.");
            wantsBinding = true;
            search();
        }
        return;
    case ShortcutsState::asking:
    case ShortcutsState::bound:
        return;
    case ShortcutsState::withoutKeys:
        // The person may have assigned the keys in the desktop's settings,
        // which Plasma does not always announce.
        if (!pending && !sessionHandle.isEmpty()) {
            list();
        }
        return;
    default:
        break;
    }
    if (owner.isEmpty()) {
        wantsBinding = true;
        return;
    }
    if (sessionHandle.isEmpty()) {
        wantsBinding = true;
        createSession();
        return;
    }
    if (!boundInSession && (sessionCarriesShortcuts || version.value_or(1) >= 2)) {
        if (pending) {
            wantsBinding = true;
        } else {
            bind();
        }
        return;
    }
    if (version.value_or(1) >= 2) {
        configure();
        return;
    }
    // Version 1 binds once per session, and Plasma 5.27 only what the
    // session was created with: a new session, with the shortcuts.
    closeSession();
    wantsBinding = true;
    createSession();
}

void GlobalShortcutsClient::continueWithBinding()
{
    if (wantsBinding && !pending && !sessionHandle.isEmpty() && !boundInSession) {
        bind();
    }
}

void GlobalShortcutsClient::fail(const QString& what, const QString& error)
{
    logger.error("The desktop portal's " + what.toStdString() + " failed: " + error.toStdString());
    wantsBinding = false;
    setState(ShortcutsState::failed);
}

void GlobalShortcutsClient::rememberApproval(bool approved)
{
    if (settings.approvedBefore != approved) {
        settings.approvedBefore = approved;
        onApprovalChanged(approved);
    }
}

void GlobalShortcutsClient::setState(ShortcutsState state)
{
    if (state != currentState) {
        currentState = state;
        onStateChanged(state);
    }
}

std::optional<BrightnessDirection> GlobalShortcutsClient::shortcutDirection(const QDBusMessage& message) const
{
    const QList<QVariant> arguments = message.arguments();
    if (message.service() != owner || sessionHandle.isEmpty() || arguments.size() < 2 ||
        arguments.at(0).value<QDBusObjectPath>().path() != sessionHandle) {
        return std::nullopt;
    }
    return directionOf(arguments.at(1).toString());
}

void GlobalShortcutsClient::activated(const QDBusMessage& message)
{
    if (const auto direction = shortcutDirection(message); direction && isBound()) {
        onActivated(*direction);
    }
}

void GlobalShortcutsClient::deactivated(const QDBusMessage& message)
{
    if (const auto direction = shortcutDirection(message)) {
        onDeactivated(*direction);
    }
}

void GlobalShortcutsClient::shortcutsChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (message.service() != owner || sessionHandle.isEmpty() || arguments.size() < 2 ||
        arguments.at(0).value<QDBusObjectPath>().path() != sessionHandle) {
        return;
    }
    applyShortcuts(arguments.at(1));
}

void GlobalShortcutsClient::sessionClosed(const QDBusMessage& message)
{
    if (message.service() != owner || message.path() != sessionHandle) {
        return;
    }
    logger.notice("The desktop portal closed Lumeno's shortcuts session.");
    dropSession();
    setState(ShortcutsState::closed);
}

} // namespace lumeno::platform::portal
