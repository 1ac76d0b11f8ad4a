#pragma once

// Peers of Lumeno's session code, written for the tests: each serves a
// private bus from its own connection, so the code under test talks to it
// through dbus-daemon exactly as it would to the real service.

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <string>
#include <vector>

namespace lumeno::testing {

// Every message logged.
class RecordingLog final : public platform::LogSink {
public:
    void write(const platform::LogRecord& record) override { lines.emplace_back(record.message); }
    platform::Logger logger() { return platform::Logger(*this, "org.lumeno.Lumeno", "workspace"); }
    bool mentions(const std::string& words) const;

    std::vector<std::string> lines;
};

// org.freedesktop.login1.Session: the Active property (read through
// org.freedesktop.DBus.Properties) and its PropertiesChanged.
class FakeLoginSession final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active READ isActive)

public:
    FakeLoginSession(QDBusConnection bus, QString path) : bus(std::move(bus)), path(std::move(path)) {}
    bool isActive() const { return active; }
    // Changes the property and announces it as logind does.
    void setActive(bool value);

private:
    QDBusConnection bus;
    QString path;
    bool active = true;
};

// org.freedesktop.login1.Manager: sleep announcements, delay locks whose
// release the test can see (the read end of a pipe reports hang-up once
// every copy of the handed-out write end is closed), and the session lookup.
class FakeLogind final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    static inline const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_34");

    // Owns logind's name on `bus`; `sessionId` and `processId` are what the
    // lookups find.
    FakeLogind(QDBusConnection bus, QString sessionId, unsigned processId);
    ~FakeLogind() override;

    bool ready() const { return registered; }
    void prepareForSleep(bool start);
    FakeLoginSession& session() { return loginSession; }

    // Locks asked for (what, who, why, mode), and how many are still held.
    const std::vector<QStringList>& inhibitCalls() const { return calls; }
    int locksHeld() const;
    void refuseLocks(bool refuse) { refusing = refuse; }

public slots:
    Q_SCRIPTABLE QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                                 const QString& mode);
    Q_SCRIPTABLE QDBusObjectPath GetSession(const QString& id);
    Q_SCRIPTABLE QDBusObjectPath GetSessionByPID(uint pid);

private:
    QDBusConnection bus;
    QString sessionId;
    unsigned processId;
    FakeLoginSession loginSession;
    bool registered = false;
    bool refusing = false;
    std::vector<QStringList> calls;
    std::vector<int> lockReadEnds;
};

// The file manager (org.freedesktop.FileManager1.ShowItems).
class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit FakeFileManager(QDBusConnection bus);
    bool ready() const { return registered; }
    QStringList shown;

public slots:
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString& startupId);

private:
    bool registered = false;
};

// The desktop portal's OpenURI; answers with a request handle and then the
// request's Response (`response`: 0 opened, 1 cancelled, 2 failed), or with
// an error when told to.
class FakeOpenUriPortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")

public:
    explicit FakeOpenUriPortal(QDBusConnection bus);
    bool ready() const { return registered; }
    QStringList opened;
    bool failing = false;
    uint response = 0;

public slots:
    Q_SCRIPTABLE QDBusObjectPath OpenURI(const QString& parentWindow, const QString& uri, const QVariantMap& options);

private:
    bool registered = false;
};

// Stands in for the desktop's URL handlers behind QDesktopServices (xdg-open)
// for the schemes the tests use, while it lives.
class DesktopServicesRecorder final : public QObject {
    Q_OBJECT

public:
    DesktopServicesRecorder();
    ~DesktopServicesRecorder() override;
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Sends a signal from `bus`, as any peer can.
void emitSignal(QDBusConnection bus, const QString& path, const QString& interface, const QString& name,
                const QVariantList& arguments);

} // namespace lumeno::testing
