#include "platform/linux/portal/GlobalShortcutsClient.h"

#include "platform/linux/bus/SessionConnection.h"
#include "platform/linux/portal/PortalHandles.h"
#include "platform/linux/portal/PortalNames.h"
#include "platform/linux/portal/PortalRequest.h"

#include "GlobalShortcutsProxy.h"
#include "RegistryProxy.h"
#include "SessionProxy.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <algorithm>
#include <string>
#include <utility>

namespace lumeno::platform::portal {

namespace {

const QString descriptionKey = QStringLiteral("description");

// GlobalShortcuts' version, asked for by hand: the generator makes a
// property only into a getter that waits for the bus. Asked by the portal's
// well-known name, the bus starts a portal that is not running yet.
QDBusMessage versionQuery(const QString& destination)
{
    QDBusMessage query = QDBusMessage::createMethodCall(destination, QString(objectPath),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
    query << QString(globalShortcuts) << QStringLiteral("version");
    return query;
}

std::string reason(const QDBusPendingCall& call)
{
    return call.error().message().toStdString();
}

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
    registerPortalShortcutTypes();
    // QtDBus looks up the types of a proxy's signal by name when it is
    // connected, and Qt knows a type's name only once it is registered: the
    // shortcut signals would be heard by nobody before the first object
    // path was made.
    qRegisterMetaType<QDBusObjectPath>();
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

void GlobalShortcutsClient::follow(const SessionConnection& session)
{
    session.follow(*this, [this](QDBusConnection fresh) { moveTo(std::move(fresh)); });
}

void GlobalShortcutsClient::moveTo(QDBusConnection fresh)
{
    // The portal, our session and any request went with the old bus; the
    // new one may have another portal, or none.
    forgetOwner();
    connection = std::move(fresh);
    start();
}

void GlobalShortcutsClient::search()
{
    setState(ShortcutsState::searching);
    // Asked by its well-known name first, which starts a portal that is
    // activatable but not running yet; only then is its owner known.
    callAsync(connection.asyncCall(versionQuery(QString(service))), [this](const QDBusPendingCall& call) {
        const QDBusPendingReply<QDBusVariant> reply = call;
        if (reply.isError()) {
            logger.notice("The desktop portal offers no global shortcuts (" + reason(reply) +
                          "); bind the brightness keys to \"lumeno step up\" and \"lumeno step down\" instead.");
            wantsBinding = false;
            setState(ShortcutsState::noPortal);
            return;
        }
        version = reply.value().variant().toUInt();
        callAsync(connection.interface()->asyncCall(QStringLiteral("GetNameOwner"), QString(service)),
                  [this](const QDBusPendingCall& ownerCall) {
                      const QDBusPendingReply<QString> ownerReply = ownerCall;
                      if (ownerReply.isError()) {
                          wantsBinding = false;
                          setState(ShortcutsState::noPortal);
                          return;
                      }
                      adoptOwner(ownerReply.value());
                  });
    });
}

void GlobalShortcutsClient::callAsync(const QDBusPendingCall& call, std::function<void(const QDBusPendingCall&)> handle)
{
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    const std::uint64_t generation = ownerGeneration;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation, handle = std::move(handle)] {
                watcher->deleteLater();
                if (generation == ownerGeneration) {
                    handle(*watcher);
                }
            });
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
    stopHearing(portalObject.get());
    portalObject.reset();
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
    // Made for the owner's unique name: a signal of the same shape from
    // anyone else never reaches us, and making the proxy asks the bus
    // nothing (for a well-known name Qt would look up its owner, waiting).
    // A child as well, so that it goes with us even when no event loop
    // runs anymore to delete it later.
    portalObject.reset(new GlobalShortcutsProxy(owner, QString(objectPath), connection, this));
    connect(portalObject.get(), &GlobalShortcutsProxy::Activated, this, &GlobalShortcutsClient::activated);
    connect(portalObject.get(), &GlobalShortcutsProxy::Deactivated, this, &GlobalShortcutsClient::deactivated);
    connect(portalObject.get(), &GlobalShortcutsProxy::ShortcutsChanged, this,
            &GlobalShortcutsClient::shortcutsChanged);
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
    callAsync(connection.asyncCall(versionQuery(owner)), [this](const QDBusPendingCall& call) {
        const QDBusPendingReply<QDBusVariant> reply = call;
        if (reply.isError()) {
            logger.notice("The desktop portal offers no global shortcuts (" + reason(reply) +
                          "); bind the brightness keys to \"lumeno step up\" and \"lumeno step down\" instead.");
            setState(ShortcutsState::noPortal);
            return;
        }
        version = reply.value().variant().toUInt();
        registerApplication();
    });
}

void GlobalShortcutsClient::registerApplication()
{
    // A host program names its application id before any other portal call,
    // so that the desktop files its shortcuts under the right program. Older
    // portals have no registry; the bus then says so at once.
    RegistryProxy registry(owner, QString(objectPath), connection);
    callAsync(registry.Register(settings.applicationId, {}), [this](const QDBusPendingCall& call) {
        if (call.isError() && !isAbsent(call.error())) {
            logger.error("The desktop portal did not register Lumeno's application id: " + reason(call));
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
    startRequest([this](const QVariantMap& withToken) { return portalObject->CreateSession(withToken); }, options,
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
    if (sessionObject) {
        // Nothing waits for the answer: the session is ours no more either way.
        sessionObject->Close();
    }
    dropSession();
}

PortalShortcuts GlobalShortcutsClient::shortcutList() const
{
    return {
        {.id = QString::fromLatin1(upShortcutId),
         .properties = {{descriptionKey, settings.upDescription},
                        {QStringLiteral("preferred_trigger"), QStringLiteral("XF86MonBrightnessUp")}}},
        {.id = QString::fromLatin1(downShortcutId),
         .properties = {{descriptionKey, settings.downDescription},
                        {QStringLiteral("preferred_trigger"), QStringLiteral("XF86MonBrightnessDown")}}},
    };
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
    if (!followSession()) {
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

bool GlobalShortcutsClient::followSession()
{
    // A handle the portal chose may be no object path at all.
    std::unique_ptr<SessionProxy, DeleteLater> made(new SessionProxy(owner, sessionHandle, connection, this));
    if (!made->isValid()) {
        return false;
    }
    sessionObject = std::move(made);
    connect(sessionObject.get(), &SessionProxy::Closed, this, &GlobalShortcutsClient::sessionClosed);
    return true;
}

void GlobalShortcutsClient::stopHearing(const QObject* proxy)
{
    // The proxy may be let go inside one of its own signals, and is deleted
    // only once that is over; it falls silent for us at once, and with its
    // last connection its subscription on the bus ends.
    if (proxy != nullptr) {
        disconnect(proxy, nullptr, this, nullptr);
    }
}

void GlobalShortcutsClient::dropSession()
{
    stopHearing(sessionObject.get());
    sessionObject.reset();
    pending.reset();
    sessionHandle.clear();
    boundInSession = false;
    sessionCarriesShortcuts = false;
}

void GlobalShortcutsClient::startRequest(const PortalCall& call, QVariantMap options, Answer answer)
{
    // The request listens at its handle before the call goes out: a quick
    // portal may answer before its reply to the call arrives.
    pending.reset(new PortalRequest(connection, owner, [this, answer = std::move(answer)](const RequestOutcome& outcome) {
        pending.reset();
        answer(outcome);
        continueWithBinding();
    }));
    options.insert(QStringLiteral("handle_token"), pending->token());
    pending->follow(call(options));
}

void GlobalShortcutsClient::bind()
{
    wantsBinding = false;
    boundInSession = true;
    setState(ShortcutsState::asking);
    startRequest(
        [this](const QVariantMap& options) {
            return portalObject->BindShortcuts(QDBusObjectPath(sessionHandle), shortcutList(), QString(), options);
        },
        {}, [this](const RequestOutcome& outcome) {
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
    callAsync(portalObject->ConfigureShortcuts(QDBusObjectPath(sessionHandle), QString(), {}),
              [this](const QDBusPendingCall& call) {
                  if (call.isError()) {
                      logger.error("The desktop portal did not open its shortcut settings: " + reason(call));
                  }
              });
}

void GlobalShortcutsClient::list()
{
    startRequest(
        [this](const QVariantMap& options) {
            return portalObject->ListShortcuts(QDBusObjectPath(sessionHandle), options);
        },
        {}, [this](const RequestOutcome& outcome) {
            if (outcome.response != RequestOutcome::success) {
                fail(QStringLiteral("ListShortcuts"), outcome.error.isEmpty()
                                                          ? QStringLiteral("response %1").arg(outcome.response)
                                                          : outcome.error);
                return;
            }
            const std::optional<std::vector<BoundShortcut>> shortcuts =
                decodeBoundShortcuts(outcome.results.value(QStringLiteral("shortcuts")));
            if (!shortcuts) {
                fail(QStringLiteral("ListShortcuts"), QStringLiteral("the list of shortcuts cannot be read"));
                return;
            }
            applyShortcuts(*shortcuts);
        });
}

void GlobalShortcutsClient::applyShortcuts(const std::vector<BoundShortcut>& shortcuts)
{
    const auto has = [&](const char* id) {
        return std::any_of(shortcuts.begin(), shortcuts.end(),
                           [id](const BoundShortcut& shortcut) { return shortcut.id == QLatin1String(id); });
    };
    if (has(upShortcutId) && has(downShortcutId)) {
        // Plasma registers a shortcut whose key another one holds (its power
        // management's, say) without a key, and says so with an empty
        // trigger. A portal that does not describe triggers is taken at its
        // word.
        const bool keyless = std::any_of(shortcuts.begin(), shortcuts.end(), [](const BoundShortcut& shortcut) {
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

// The proxies hear only the portal's owner, at its own object: what is
// left to check is that a signal speaks of our session.
std::optional<BrightnessDirection> GlobalShortcutsClient::shortcutDirection(const QDBusObjectPath& session,
                                                                            const QString& id) const
{
    if (sessionHandle.isEmpty() || session.path() != sessionHandle) {
        return std::nullopt;
    }
    return directionOf(id);
}

void GlobalShortcutsClient::activated(const QDBusObjectPath& session, const QString& shortcutId)
{
    if (const auto direction = shortcutDirection(session, shortcutId); direction && isBound()) {
        onActivated(*direction);
    }
}

void GlobalShortcutsClient::deactivated(const QDBusObjectPath& session, const QString& shortcutId)
{
    if (const auto direction = shortcutDirection(session, shortcutId)) {
        onDeactivated(*direction);
    }
}

void GlobalShortcutsClient::shortcutsChanged(const QDBusObjectPath& session, const PortalShortcuts& shortcuts)
{
    if (sessionHandle.isEmpty() || session.path() != sessionHandle) {
        return;
    }
    applyShortcuts(boundShortcuts(shortcuts));
}

void GlobalShortcutsClient::sessionClosed()
{
    logger.notice("The desktop portal closed Lumeno's shortcuts session.");
    dropSession();
    setState(ShortcutsState::closed);
}

} // namespace lumeno::platform::portal
