/*
 * Asks the file manager over the session bus to show a file, and opens the folder around it when
 * the bus is not connected or the call fails. The call is asynchronous: reveal returns before the
 * answer, and the fallback then runs from the event loop.
 */
#include "platform/linux/session/FileRevealer.h"

#include "platform/linux/bus/SessionConnection.h"

#include "platform/linux/session/UrlOpener.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QUrl>

namespace lumeno::platform {

namespace {

// Also the longest a user waits for the folder when a file manager does not answer.
constexpr int fileManagerTimeoutMs = 10'000;

} // namespace

// The opener is held by reference and must outlive this object.
FileRevealer::FileRevealer(QDBusConnection sessionBus, UrlOpener& opener, Logger logger)
    : bus(std::move(sessionBus)), opener(opener), logger(std::move(logger))
{
}

void FileRevealer::follow(const SessionConnection& session)
{
    session.follow(*this, [this](QDBusConnection fresh) { bus = std::move(fresh); });
}

void FileRevealer::reveal(const std::string& path)
{
    const QString file = QString::fromStdString(path);
    if (!bus.isConnected()) {
        openFolder(file);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // A file URI, percent-encoded, so that any character in the path arrives as it is.
    call << QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, fileManagerTimeoutMs), this);
    // The path is captured by value because the answer comes after reveal has returned. With this
    // object as context, no answer is handled once it is destroyed.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, file](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (finished->isError()) {
            logger.notice("No file manager showed " + file.toStdString() + " (" +
                          finished->error().message().toStdString() + "); opening its folder instead.");
            openFolder(file);
        }
    });
}

void FileRevealer::openFolder(const QString& path)
{
    // Takes the parent of the path: /a/b.txt opens /a, and so does a folder given as /a/b.
    opener.open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace lumeno::platform
