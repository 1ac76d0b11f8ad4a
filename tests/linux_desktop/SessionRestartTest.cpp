// Lumeno and an X11 session manager: only the autostart entry may start it
// at login, so it must ask the session manager never to restart it.
//
// The session manager is a stand-in: the ones Debian ships (xfce4-session,
// ksmserver) need a whole desktop session around them. It speaks XSMP through
// the same libSM they use, and does what they do when a client registers:
// it asks the client to save itself and records the properties the client
// sets in answer.
#include "PrivateBus.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Last: Xlib's headers define macros (Bool, Status, True) that other headers
// use as names.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

namespace {

using lumeno::testing::PrivateBus;
using lumeno::testing::waitUntil;
using lumeno::testing::XvfbServer;

// Runs on the test's own event loop: libSM and libICE parse the protocol, and Qt notifiers tell
// this class when a socket has something to read. Control goes from a listener to accept(), from
// there through IceProcessMessages to newClient(), and then to the callbacks set there. If the
// constructor fails, address() stays empty, which is what a test has to check first.
class SessionManagerStandIn {
public:
    SessionManagerStandIn()
    {
        char error[256] = {};
        // Hands this object to libSM as the data newClient() gets back, so the object must keep
        // its address for as long as messages are processed.
        if (SmsInitialize("lumeno-tests", "1.0", &SessionManagerStandIn::newClient, this, &acceptAnyHost,
                          sizeof error, error) == 0) {
            ADD_FAILURE() << "SmsInitialize: " << error;
            return;
        }
        if (IceListenForConnections(&listenerCount, &listeners, sizeof error, error) == 0) {
            ADD_FAILURE() << "IceListenForConnections: " << error;
            return;
        }
        for (int index = 0; index < listenerCount; ++index) {
            IceListenObj listener = listeners[index];
            // Consulted when a client has no other authentication to offer. Lumeno is started
            // without being given a cookie for these listeners, so the host check has to admit it.
            IceSetHostBasedAuthProc(listener, &acceptAnyHost);
            auto notifier = std::make_unique<QSocketNotifier>(IceGetListenConnectionNumber(listener),
                                                              QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, listener] { accept(listener); });
            notifiers.push_back(std::move(notifier));
        }
        char* ids = IceComposeNetworkIdList(listenerCount, listeners);
        networkIds = ids;
        std::free(ids);
    }

    ~SessionManagerStandIn()
    {
        // Notifiers go first, so that none still watches a descriptor that the calls below close.
        notifiers.clear();
        // A client still registered holds its connection's protocol open,
        // and libICE would not free the connection under it.
        for (SmsConn client : clients) {
            SmsCleanUp(client);
        }
        for (IceConn connection : connections) {
            // Without this libICE would negotiate the shutdown with a peer that may no longer be
            // there, instead of closing at once.
            IceSetShutdownNegotiation(connection, False);
            IceCloseConnection(connection);
        }
        if (listeners != nullptr) {
            IceFreeListenObjs(listenerCount, listeners);
        }
    }

    SessionManagerStandIn(const SessionManagerStandIn&) = delete;
    SessionManagerStandIn& operator=(const SessionManagerStandIn&) = delete;

    // The value for SESSION_MANAGER.
    const std::string& address() const { return networkIds; }

    // Turns true with the client's SaveYourselfDone. Clients set their properties before they send
    // that, and a connection keeps messages in order, so restartStyleHint can be read once this is
    // true.
    bool saveDone = false;
    std::optional<int> restartStyleHint;

private:
    // Any client on this machine: the stand-in lives only for one test. The
    // library keeps the name it hands in.
    static Bool acceptAnyHost(char*) { return True; }

    // Takes the connection before its handshake is complete. The rest of the setup, up to the call
    // of newClient(), happens in IceProcessMessages as the client's messages arrive.
    void accept(IceListenObj listener)
    {
        IceAcceptStatus status = IceAcceptSuccess;
        IceConn connection = IceAcceptConnection(listener, &status);
        if (connection == nullptr || status != IceAcceptSuccess) {
            return;
        }
        connections.push_back(connection);
        auto notifier = std::make_unique<QSocketNotifier>(IceConnectionNumber(connection), QSocketNotifier::Read);
        // The lambda needs the notifier to switch it off, while ownership goes to notifiers. It is
        // disabled rather than destroyed because it is still emitting its signal at that point.
        QSocketNotifier* raw = notifier.get();
        QObject::connect(raw, &QSocketNotifier::activated, [this, connection, raw] {
            if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
                // The client is gone.
                raw->setEnabled(false);
                close(connection);
            }
        });
        notifiers.push_back(std::move(notifier));
    }

    // Reached from a broken connection and from the client's own close request. A connection that
    // is no longer listed is ignored, so it is not closed twice.
    void close(IceConn connection)
    {
        const auto found = std::find(connections.begin(), connections.end(), connection);
        if (found == connections.end()) {
            return;
        }
        connections.erase(found);
        // Clients are matched through their connection and cleaned up before it is closed, for the
        // reason given in the destructor. The connection has to be read before SmsCleanUp frees
        // the client.
        std::erase_if(clients, [connection](SmsConn client) {
            if (SmsGetIceConnection(client) != connection) {
                return false;
            }
            SmsCleanUp(client);
            return true;
        });
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
    }

    // libSM calls this for a new client and expects the callbacks and a mask that says which of
    // them are set. The failure reason stays untouched because no client is refused.
    static Status newClient(SmsConn client, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char**)
    {
        static_cast<SessionManagerStandIn*>(data)->clients.push_back(client);
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
                SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
                SmsGetPropertiesProcMask;
        // registerClient and setProperties carry what the test is about. The rest note the end of
        // a save or of a connection, reply at once where the client would wait, or drop what was
        // sent.
        callbacks->register_client = {&registerClient, data};
        callbacks->interact_request = {[](SmsConn connection, SmPointer, int) { SmsInteract(connection); }, data};
        callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, data};
        callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}, data};
        callbacks->save_yourself_phase2_request = {
            [](SmsConn connection, SmPointer) { SmsSaveYourselfPhase2(connection); }, data};
        callbacks->save_yourself_done = {[](SmsConn, SmPointer self, Bool) {
                                             static_cast<SessionManagerStandIn*>(self)->saveDone = true;
                                         },
                                         data};
        callbacks->close_connection = {[](SmsConn connection, SmPointer self, int count, char** reasons) {
                                           SmFreeReasons(count, reasons);
                                           // close() cleans the client up with its connection.
                                           static_cast<SessionManagerStandIn*>(self)->close(
                                               SmsGetIceConnection(connection));
                                       },
                                       data};
        callbacks->set_properties = {&setProperties, data};
        callbacks->delete_properties = {[](SmsConn, SmPointer, int count, char** names) {
                                            for (int index = 0; index < count; ++index) {
                                                std::free(names[index]);
                                            }
                                            std::free(names);
                                        },
                                        data};
        callbacks->get_properties = {[](SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); },
                                     data};
        return 1;
    }

    // The previous id belongs to the callback and is null for a client without one, which free()
    // accepts. A new id is issued in both cases. The reply goes out before SmsSaveYourself,
    // because a client has to be registered before it can be asked to save.
    static Status registerClient(SmsConn connection, SmPointer, char* previousId)
    {
        std::free(previousId);
        char* id = SmsGenerateClientID(connection);
        const Status registered = SmsRegisterClientReply(connection, id);
        std::free(id);
        // What session managers do with a client that just registered: ask
        // it to save its state, so that they know how to restart it.
        SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
        return registered;
    }

    // Keeps the last restart hint and drops the rest. libSM passes ownership of the properties and
    // of their array, so each is freed whether it matched or not.
    static void setProperties(SmsConn, SmPointer data, int count, SmProp** properties)
    {
        auto* self = static_cast<SessionManagerStandIn*>(data);
        for (int index = 0; index < count; ++index) {
            SmProp* property = properties[index];
            // The hint is a single value of one byte, so it is read as an unsigned char: a byte of
            // 3 is SmRestartNever. The length is checked first so that an empty value is not read.
            if (std::strcmp(property->name, SmRestartStyleHint) == 0 && property->num_vals == 1 &&
                property->vals[0].length >= 1) {
                self->restartStyleHint = *static_cast<const unsigned char*>(property->vals[0].value);
            }
            SmFreeProperty(property);
        }
        std::free(properties);
    }

    int listenerCount = 0;
    IceListenObj* listeners = nullptr;
    std::string networkIds;
    std::vector<IceConn> connections;
    std::vector<SmsConn> clients;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
};

TEST(SessionManagement, LumenoAsksTheSessionManagerNeverToRestartIt)
{
    XvfbServer display;
    ASSERT_TRUE(display.running());
    PrivateBus session;
    ASSERT_TRUE(session.running());
    SessionManagerStandIn manager;
    ASSERT_FALSE(manager.address().empty());

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.displayName()));
    environment.insert(QStringLiteral("SESSION_MANAGER"), QString::fromStdString(manager.address()));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(session.address()));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + root +
                                                                      QStringLiteral("/no-bus"));
    environment.insert(QStringLiteral("HOME"), root);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
    environment.insert(QStringLiteral("LUMENO_SYSFS_ROOT"), root + QStringLiteral("/sys"));
    QProcess lumeno;
    lumeno.setProcessEnvironment(environment);
    lumeno.start(QStringLiteral(LUMENO_EXECUTABLE), QStringList{});

    const bool answered = waitUntil([&] { return manager.saveDone; }, std::chrono::seconds(30));
    ::kill(static_cast<pid_t>(lumeno.processId()), SIGTERM);
    lumeno.waitForFinished();
    ASSERT_TRUE(answered) << "lumeno never answered the session manager:\n"
                          << lumeno.readAllStandardError().toStdString();
    // An empty optional is unequal to the constant, so a client that set no hint fails here as
    // well.
    EXPECT_EQ(manager.restartStyleHint, SmRestartNever);
}

} // namespace
