#pragma once

#include "common/BrightnessDirection.h"
#include "platform/Logging.h"
#include "platform/linux/portal/BoundShortcut.h"
#include "platform/linux/portal/PortalShortcut.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDBusObjectPath;
class QDBusServiceWatcher;
class GlobalShortcutsProxy;
class SessionProxy;

namespace lumeno::platform {
class SessionConnection;
}

namespace lumeno::platform::portal {

class PortalRequest;
struct RequestOutcome;

// Where Lumeno stands with the desktop portal's global shortcuts.
enum class ShortcutsState {
    searching,   // asking the bus for the portal
    noPortal,    // no portal, or one without global shortcuts
    notApproved, // a session is open; the person has not bound the keys yet
    asking,      // the portal's binding dialog is open
    declined,    // the person cancelled the dialog
    failed,      // the portal refused or ended a call with an error
    unbound,     // the portal answered success but did not bind both keys
    withoutKeys, // both shortcuts are registered, but the desktop gave them no key
    bound,       // both brightness shortcuts are bound to our session
    closed,      // the portal closed our session
};

const char* describe(ShortcutsState state);

// Lumeno's session with org.freedesktop.portal.GlobalShortcuts: it finds the
// portal, opens a session, binds the two brightness shortcuts when the person
// asks for it, and checks with ListShortcuts what the desktop really bound;
// a backend may answer success and bind nothing. Activations of our bound
// shortcuts come out as presses and releases of a direction.
//
// Only the portal's current owner is heard: every proxy is made for its
// unique name, and signals for another session or an unknown shortcut are
// dropped. A restarted portal (a new owner) gets a new session, and the keys
// are bound again without the person's help where they approved before and
// the desktop remembers. Every call is asynchronous; a portal that never
// answers leaves the state where it is, and nothing is retried in a loop.
class GlobalShortcutsClient final : public QObject {
public:
    static constexpr const char* upShortcutId = "brightness-up";
    static constexpr const char* downShortcutId = "brightness-down";
    // The same every launch: Plasma names the shortcuts' group in its
    // settings after it (and the application id, empty for a program that
    // is not sandboxed), and a new name would lose the keys the person
    // assigned. Our unique name is part of the session's path, so nobody
    // else can take the session over by knowing it.
    static constexpr const char* sessionToken = "lumeno";

    struct Settings {
        QString applicationId;      // the id of the .desktop file we install
        QString upDescription;      // shown by the desktop's binding dialog
        QString downDescription;
        bool approvedBefore = false; // the person bound the keys in an earlier run
    };

    GlobalShortcutsClient(QDBusConnection connection, Settings settings, Logger logger);
    ~GlobalShortcutsClient() override;
    GlobalShortcutsClient(const GlobalShortcutsClient&) = delete;
    GlobalShortcutsClient& operator=(const GlobalShortcutsClient&) = delete;

    // Looks for the portal and opens a session; the state follows as the
    // portal answers.
    void start();
    // After start(): when the session bus comes back, looks for the portal
    // anew on the new connection, with a new session.
    void follow(const SessionConnection& session);

    ShortcutsState state() const { return currentState; }
    bool isBound() const { return currentState == ShortcutsState::bound; }
    // GlobalShortcuts' version; absent until the portal said.
    std::optional<std::uint32_t> portalVersion() const { return version; }

    // The person wants the keys: opens the portal's binding dialog (a fresh
    // bind, or ConfigureShortcuts where the portal has it and the session has
    // bound once); asked while the portal has not answered yet, the dialog
    // comes once the session is open. A portal that is not running (it
    // exited, or was never started) is started through the bus first, and
    // the dialog comes once it answers. Does nothing while the dialog is
    // open or when the keys are bound; with shortcuts registered but without
    // a key, it reads again what the desktop has bound meanwhile.
    void requestBinding();

    // Called on the main thread as things happen.
    std::function<void(BrightnessDirection)> onActivated = [](BrightnessDirection) {};
    std::function<void(BrightnessDirection)> onDeactivated = [](BrightnessDirection) {};
    std::function<void(ShortcutsState)> onStateChanged = [](ShortcutsState) {};
    // The person's approval as it should be remembered for the next run.
    std::function<void(bool)> onApprovalChanged = [](bool) {};

private:
    struct DeleteLater {
        void operator()(QObject* object) const;
    };
    using Answer = std::function<void(const RequestOutcome&)>;
    using PortalCall = std::function<QDBusPendingCall(const QVariantMap& options)>;

    void moveTo(QDBusConnection fresh);
    void ownerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void activated(const QDBusObjectPath& session, const QString& shortcutId);
    void deactivated(const QDBusObjectPath& session, const QString& shortcutId);
    void shortcutsChanged(const QDBusObjectPath& session, const PortalShortcuts& shortcuts);
    void sessionClosed();
    void search();
    void adoptOwner(const QString& owner);
    void dropSession();
    void forgetOwner();
    void queryVersion();
    void registerApplication();
    void createSession();
    void closeSession();
    // The two shortcuts as BindShortcuts and CreateSession take them.
    PortalShortcuts shortcutList() const;
    void sessionCreated(const QVariantMap& results, const QString& expectedPath);
    bool followSession();
    void stopHearing(const QObject* proxy);
    void bind();
    void configure();
    void list();
    void applyShortcuts(const std::vector<BoundShortcut>& shortcuts);
    void setState(ShortcutsState state);
    void fail(const QString& what, const QString& error);
    void rememberApproval(bool approved);
    void continueWithBinding();
    std::optional<BrightnessDirection> shortcutDirection(const QDBusObjectPath& session, const QString& id) const;
    // Runs `handle` with the finished call unless the portal changed hands
    // meanwhile.
    void callAsync(const QDBusPendingCall& call, std::function<void(const QDBusPendingCall&)> handle);
    // Makes `call` with the options and a handle_token, after subscribing
    // to the Response at the handle it will have.
    void startRequest(const PortalCall& call, QVariantMap options, Answer answer);

    QDBusConnection connection;
    Settings settings;
    Logger logger;
    std::unique_ptr<QDBusServiceWatcher, DeleteLater> ownerWatch;
    QString owner;
    // Raised whenever the portal changes hands: late replies of the old one
    // are dropped.
    std::uint64_t ownerGeneration = 0;
    std::optional<std::uint32_t> version;
    // The portal's owner's GlobalShortcuts object; there while it has one.
    std::unique_ptr<GlobalShortcutsProxy, DeleteLater> portalObject;
    std::unique_ptr<PortalRequest, DeleteLater> pending;
    QString sessionHandle;
    std::unique_ptr<SessionProxy, DeleteLater> sessionObject;
    bool boundInSession = false; // BindShortcuts may be made once per session
    // Plasma 5.27 registers only the shortcuts named in CreateSession and
    // ignores BindShortcuts' list; newer portals skip the unknown option.
    bool sessionCarriesShortcuts = false;
    bool stableSessionRefused = false; // by this owner of the portal
    bool wantsBinding = false;   // bind as soon as a session is there
    ShortcutsState currentState = ShortcutsState::searching;
};

} // namespace lumeno::platform::portal
