/*
 * Starts a real Xfce panel for a test and waits until it can host tray icons. The constructor
 * writes a fixed panel configuration into a temporary home, starts xfconfd and then xfce4-panel
 * with the same environment, and polls the private bus for a StatusNotifierWatcher. What that wait
 * returns is what running() reports; it stays false if either process fails to start, so a test
 * has to ask before relying on the panel.
 */
#include "XfcePanel.h"

#include "WaitUntil.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>

#include <chrono>
#include <fstream>

namespace lumeno::testing {

namespace {

constexpr std::chrono::seconds startTimeout(30);

// One panel across the top, holding the status tray and nothing else.
const char* const panelSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)";

} // namespace

XfcePanel::XfcePanel(const std::string& display, const PrivateBus& sessionBus)
{
    const QDir root(folder.path());
    root.mkpath(QStringLiteral("config/xfce4/xfconf/xfce-perchannel-xml"));
    root.mkpath(QStringLiteral("runtime"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the settings daemon is started.
    std::ofstream(root.filePath(QStringLiteral("config/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml")).toStdString())
        << panelSettings;
    const std::map<std::string, std::string> environment{
        {"DISPLAY", display},
        {sessionBus.environmentName(), sessionBus.address()},
        {"HOME", folder.path().toStdString()},
        {"XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toStdString()},
        {"XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toStdString()},
        {"NO_AT_BRIDGE", "1"},
    };
    // The private bus starts no services: the settings daemon is started
    // here, before the panel asks for it.
    settings = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd"}, environment);
    panel = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/xfce4-panel", "--disable-wm-check"}, environment);
    if (!settings->started() || !panel->started()) {
        return;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(sessionBus.address()),
                                                        QStringLiteral("xfce-panel-fixture"));
    // A started process is not yet a usable tray: the watcher name appears on the bus only later,
    // so it is polled for up to 30 seconds.
    ready = waitUntil(
        [&bus] {
            return bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
        },
        startTimeout);
    QDBusConnection::disconnectFromBus(QStringLiteral("xfce-panel-fixture"));
}

XfcePanel::~XfcePanel()
{
    // The panel goes before the daemon that serves its settings. The temporary folder both use is
    // removed after this body, when the members are destroyed.
    panel.reset();
    settings.reset();
}

} // namespace lumeno::testing
