// Method calls with arguments of any D-Bus type, sent over a socket to our
// exported objects as any program on the session bus could: the status
// item, its menu and the application object through the adaptors generated
// from our interface descriptions (QtDBus matches the call against them and
// reads the arguments with our types' operators), and every D-Bus type we
// decode.
#include "FuzzCheck.h"
#include "dbus/DBusFuzzValues.h"
#include "dbus/DecoderProbe.h"
#include "dbus/RawDBusPeer.h"
#include "platform/BuildSettings.h"
#include "platform/linux/program/BrightnessStepAction.h"
#include "platform/linux/desktop/ApplicationActions.h"
#include "platform/linux/desktop/ApplicationBusObject.h"
#include "platform/linux/desktop/QtApplication.h"
#include "platform/linux/desktop/SingleInstance.h"
#include "platform/linux/portal/BoundShortcut.h"
#include "platform/linux/portal/PortalShortcut.h"
#include "platform/linux/tray/DBusMenuExporter.h"
#include "platform/linux/tray/DBusMenuTypes.h"
#include "platform/linux/tray/LinuxMenus.h"
#include "platform/linux/tray/StatusNotifierObject.h"
#include "platform/linux/tray/StatusNotifierTypes.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDBusConnection>
#include <QDBusServer>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lumeno;
using namespace lumeno::platform;
using lumeno::fuzzing::DBusFuzzValues;

// Our objects, each where Lumeno exports it (the probe aside).
enum class Target { menu, item, application, probe, any };
const QString menuPath = QStringLiteral("/MenuBar");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString applicationPath = SingleInstance::objectPath(build::bundleIdentifier);
const QString probePath = QStringLiteral("/DecoderProbe");

class NoLog final : public LogSink {
public:
    void write(const LogRecord&) override {}
};

// A call the input may aim at one of our objects, with the arguments it
// takes (which the input then fills with any values).
struct Method {
    Target target;
    const char* interface;
    const char* member;
    const char* signature;
};

const Method methods[] = {
    {Target::menu, "com.canonical.dbusmenu", "GetLayout", "iias"},
    {Target::menu, "com.canonical.dbusmenu", "GetGroupProperties", "aias"},
    {Target::menu, "com.canonical.dbusmenu", "GetProperty", "is"},
    {Target::menu, "com.canonical.dbusmenu", "Event", "isvu"},
    {Target::menu, "com.canonical.dbusmenu", "EventGroup", "a(isvu)"},
    {Target::menu, "com.canonical.dbusmenu", "AboutToShow", "i"},
    {Target::menu, "com.canonical.dbusmenu", "AboutToShowGroup", "ai"},
    {Target::item, "org.kde.StatusNotifierItem", "ContextMenu", "ii"},
    {Target::item, "org.kde.StatusNotifierItem", "Activate", "ii"},
    {Target::item, "org.kde.StatusNotifierItem", "SecondaryActivate", "ii"},
    {Target::item, "org.kde.StatusNotifierItem", "Scroll", "is"},
    {Target::item, "org.kde.StatusNotifierItem", "ProvideXdgActivationToken", "s"},
    {Target::application, "org.freedesktop.Application", "Activate", "a{sv}"},
    {Target::application, "org.freedesktop.Application", "Open", "asa{sv}"},
    {Target::application, "org.freedesktop.Application", "ActivateAction", "sava{sv}"},
    {Target::any, "org.freedesktop.DBus.Properties", "Get", "ss"},
    {Target::any, "org.freedesktop.DBus.Properties", "GetAll", "s"},
    {Target::any, "org.freedesktop.DBus.Properties", "Set", "ssv"},
    {Target::any, "org.freedesktop.DBus.Introspectable", "Introspect", ""},
    {Target::any, "org.freedesktop.DBus.Peer", "Ping", ""},
    // The probe reads whatever it gets with each of our types; these are
    // their signatures.
    {Target::probe, "org.lumeno.Probe", "Read", "(ia{sv}av)"},
    {Target::probe, "org.lumeno.Probe", "Read", "a(ia{sv})"},
    {Target::probe, "org.lumeno.Probe", "Read", "a(ias)"},
    {Target::probe, "org.lumeno.Probe", "Read", "a(isvu)"},
    {Target::probe, "org.lumeno.Probe", "Read", "aas"},
    {Target::probe, "org.lumeno.Probe", "Read", "a(iiay)"},
    {Target::probe, "org.lumeno.Probe", "Read", "(sa(iiay)ss)"},
    {Target::probe, "org.lumeno.Probe", "Read", "a(sa{sv})"},
    {Target::probe, "org.lumeno.Probe", "Read", "ua{sv}"},
    {Target::probe, "org.lumeno.Probe", "Read", "v"},
};

const std::vector<std::string> words = {
    "", "clicked", "opened", "closed", "hovered", "label", "enabled", "visible", "type", "toggle-type",
    "toggle-state", "shortcut", "children-display", "Version", "Status", "TextDirection", "IconThemePath",
    "Title", "ToolTip", "IconName", "Menu", "ItemIsMenu", "Category", "Id", "com.canonical.dbusmenu",
    "org.kde.StatusNotifierItem", "org.freedesktop.Application", "step", "up", "down", "activation-token",
    "desktop-startup-id", "vertical", "horizontal", "shortcuts", "trigger_description", "session_handle",
};

// The whole world of one fuzzing process: Qt, a D-Bus server with our
// objects on its side of a connection, and the raw peer that calls them.
class Harness {
public:
    Harness()
    {
        registerDBusMenuTypes();
        registerStatusNotifierTypes();
        portal::registerPortalShortcutTypes();
        QObject::connect(&server, &QDBusServer::newConnection, &server,
                         [this](const QDBusConnection& accepted) { exportObjects(accepted); });
        peer.emplace(server.address());
        const QDeadlineTimer deadline(10'000);
        while (!exported && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (!exported || !peer->connected()) {
            std::fprintf(stderr, "fuzz_dbus_arguments: the peer could not connect to %s\n",
                         qPrintable(server.address()));
            std::abort();
        }
        for (const QString& path : {menuPath, itemPath, applicationPath, probePath}) {
            paths.push_back(path.toStdString());
        }
        paths.push_back("/");
    }

    void call(const std::uint8_t* bytes, std::size_t size)
    {
        FuzzedDataProvider data(bytes, size);
        DBusFuzzValues values(data, words, paths);

        const std::size_t index = data.ConsumeIntegralInRange<std::size_t>(0, std::size(methods));
        const bool known = index < std::size(methods);
        // Mostly the object that has the method, sometimes another.
        const bool ownObject = known && methods[index].target != Target::any && data.ConsumeProbability<float>() < 0.9F;
        const std::string path = ownObject ? paths[static_cast<std::size_t>(methods[index].target)] : values.objectPath();
        std::string interface;
        std::string member;
        std::string signature;
        if (known) {
            interface = methods[index].interface;
            member = methods[index].member;
            signature = methods[index].signature;
        } else {
            member = values.memberName();
        }
        // Any method with any arguments, or one of ours with others than it
        // takes, or with one argument more; without an interface too.
        if (!known || data.ConsumeProbability<float>() < 0.1F) {
            signature.clear();
            for (int count = data.ConsumeIntegralInRange(0, 3); count > 0; --count) {
                signature += values.signature();
            }
        } else if (data.ConsumeProbability<float>() < 0.05F) {
            signature += values.signature();
        }
        if (data.ConsumeProbability<float>() < 0.05F) {
            interface.clear();
        }

        const std::unique_ptr<DBusMessage, MessageRelease> message(dbus_message_new_method_call(
            nullptr, path.c_str(), interface.empty() ? nullptr : interface.c_str(), member.c_str()));
        DBusMessageIter arguments;
        dbus_message_iter_init_append(message.get(), &arguments);
        values.append(arguments, signature);
        if (!validOnTheWire(*message)) {
            return;
        }

        const std::optional<int> answer = peer->call(*message);
        // Every call is answered, with a result or an error, and nothing we
        // receive ends the connection.
        FUZZ_REQUIRE(answer == DBUS_MESSAGE_TYPE_METHOD_RETURN || answer == DBUS_MESSAGE_TYPE_ERROR);
        FUZZ_REQUIRE(peer->connected());
        // What the call set off for later (a click's action, a menu to show).
        QCoreApplication::processEvents();
    }

private:
    struct MessageRelease {
        void operator()(DBusMessage* message) const { dbus_message_unref(message); }
    };

    // Whether the receiving side's libdbus takes the message, checked the
    // way it checks bytes off the socket. Too deep a nesting is the usual
    // reason not to; such a message never reaches Qt.
    bool validOnTheWire(DBusMessage& message)
    {
        // A serial of our own: libdbus cannot give one to a message that
        // was marshalled (and so locked) already.
        dbus_message_set_serial(&message, ++serial);
        char* bytes = nullptr;
        int length = 0;
        if (!dbus_message_marshal(&message, &bytes, &length)) {
            return false;
        }
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* loaded = dbus_message_demarshal(bytes, length, &error);
        dbus_free(bytes);
        dbus_error_free(&error);
        if (loaded == nullptr) {
            return false;
        }
        dbus_message_unref(loaded);
        return true;
    }

    void exportObjects(const QDBusConnection& accepted)
    {
        if (serverSide) {
            return;
        }
        serverSide.emplace(accepted);
        populateMenu();
        exporter = std::make_unique<DBusMenuExporter>(*serverSide, menuPath, Logger(log, "fuzz", "menu"));
        exporter->setMenu(&menu);
        item = std::make_unique<StatusNotifierObject>(
            *serverSide, itemPath,
            StatusNotifierIdentity{QStringLiteral("lumeno"), QStringLiteral("Hardware"), QString(), menuPath, QString(), {}},
            Logger(log, "fuzz", "item"));
        BrightnessStepAction::install(actions, application);
        applicationObject = std::make_unique<ApplicationBusObject>(actions);
        applicationObject->onActivate = [this](const ActivationRequest& request) { application.reopen(request); };
        probe = std::make_unique<fuzzing::DecoderProbe>(QList<QMetaType>{
            QMetaType::fromType<MenuLayoutNode>(),
            QMetaType::fromType<MenuItemProperties>(),
            QMetaType::fromType<QList<MenuItemProperties>>(),
            QMetaType::fromType<MenuItemRemovedProperties>(),
            QMetaType::fromType<QList<MenuItemRemovedProperties>>(),
            QMetaType::fromType<MenuEvent>(),
            QMetaType::fromType<QList<MenuEvent>>(),
            QMetaType::fromType<MenuShortcut>(),
            QMetaType::fromType<StatusNotifierPixmap>(),
            QMetaType::fromType<QList<StatusNotifierPixmap>>(),
            QMetaType::fromType<StatusNotifierToolTip>(),
            QMetaType::fromType<portal::PortalShortcut>(),
            QMetaType::fromType<portal::PortalShortcuts>(),
        }, std::vector<fuzzing::DecoderProbe::ValueDecoder>{
            // The desktop portal's shortcuts, as a signal or a response's
            // results bring them.
            [](const QVariant& value) { portal::decodeBoundShortcuts(value); },
        });
        exported = exporter->exported() && item->exported() &&
                   serverSide->registerObject(applicationPath, applicationObject.get(),
                                              QDBusConnection::ExportAdaptors) &&
                   serverSide->registerVirtualObject(probePath, probe.get());
    }

    // Lumeno's menu in miniature: entries with and without actions, a
    // check box, a shortcut and a separator.
    void populateMenu()
    {
        const auto open = menus.makeItem("Open", "");
        open->setAction([this] { ++actionsRun; });
        menu.addItem(open);
        const auto login = menus.makeItem("Open at Login", "");
        login->setAction([this] { ++actionsRun; });
        login->setChecked(true);
        menu.addItem(login);
        menu.addSeparator();
        menu.addItem(menus.makeItem("Idle", ""));
        const auto quit = menus.makeItem("Quit", "q");
        quit->setAction([this] { ++actionsRun; });
        menu.addItem(quit);
    }

    NoLog log;
    QDBusServer server{QStringLiteral("unix:tmpdir=") + QDir::tempPath()};
    std::optional<QDBusConnection> serverSide;
    QtApplication application;
    ApplicationActions actions;
    LinuxMenus menus;
    LinuxMenu menu{menus};
    std::unique_ptr<DBusMenuExporter> exporter;
    std::unique_ptr<StatusNotifierObject> item;
    std::unique_ptr<ApplicationBusObject> applicationObject;
    std::unique_ptr<fuzzing::DecoderProbe> probe;
    bool exported = false;
    int actionsRun = 0;
    std::optional<fuzzing::RawDBusPeer> peer;
    std::vector<std::string> paths;
    dbus_uint32_t serial = 0;
};

// Qt's warnings about odd calls would flood the output; fatal ones still
// end the run.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

struct Process {
    int argc = 1;
    char name[32] = "fuzz_dbus_arguments";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> qt;
    std::unique_ptr<Harness> harness;
};

Process& process()
{
    static Process instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Headless: no display, and no session bus either (the server is ours).
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quietQt);
    Process& state = process();
    state.qt = std::make_unique<QGuiApplication>(state.argc, state.argv);
    state.harness = std::make_unique<Harness>();
    // Qt goes before the globals it made while starting are destroyed: as a
    // static, it would go after them and crash on its way out.
    std::atexit([] {
        process().harness.reset();
        process().qt.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    process().harness->call(data, size);
    return 0;
}
