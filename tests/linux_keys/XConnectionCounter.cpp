#include "XConnectionCounter.h"

#include <QLocalSocket>

#include <fcntl.h>
#include <unistd.h>

namespace lumeno::testing {

namespace {

// Display numbers far above what the test servers pick for themselves.
constexpr int firstNumber = 700;
constexpr int lastNumber = 799;

std::string socketPath(int number)
{
    return "/tmp/.X11-unix/X" + std::to_string(number);
}

std::size_t padded(std::size_t length)
{
    return (length + 3) / 4 * 4;
}

} // namespace

XConnectionCounter::XConnectionCounter(const std::string& serverDisplay)
    : serverPath(socketPath(std::stoi(serverDisplay.substr(1))))
{
    proxy.setSocketOptions(QLocalServer::WorldAccessOption);
    for (int number = firstNumber; number <= lastNumber; ++number) {
        // The lock file is how X servers (Xvfb -displayfd among them) keep
        // off a display number; created exclusively, it is ours.
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        const int fd = ::open(lock.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (fd < 0) {
            continue;
        }
        ::close(fd);
        QLocalServer::removeServer(QString::fromStdString(socketPath(number)));
        if (proxy.listen(QString::fromStdString(socketPath(number)))) {
            lockPath = lock;
            name = ":" + std::to_string(number);
            break;
        }
        ::unlink(lock.c_str());
    }
    connect(&proxy, &QLocalServer::newConnection, this, &XConnectionCounter::accept);
}

XConnectionCounter::~XConnectionCounter()
{
    // Its sockets go with the server; what they say on the way out is
    // nobody's business any more.
    for (QLocalSocket* socket : proxy.findChildren<QLocalSocket*>()) {
        socket->disconnect();
    }
    proxy.close();
    if (!lockPath.empty()) {
        ::unlink(lockPath.c_str());
    }
}

void XConnectionCounter::accept()
{
    while (QLocalSocket* client = proxy.nextPendingConnection()) {
        ++opened;
        auto* server = new QLocalSocket(client);
        server->connectToServer(QString::fromStdString(serverPath));
        if (!server->waitForConnected(5000)) {
            client->disconnectFromServer();
            continue;
        }
        ClientStream* stream = &streams[client];
        connect(client, &QLocalSocket::readyRead, this, [this, client, server, stream] { pipe(client, server, stream); });
        connect(server, &QLocalSocket::readyRead, this, [this, client, server] { pipe(server, client, nullptr); });
        connect(client, &QLocalSocket::disconnected, server, &QLocalSocket::disconnectFromServer);
        connect(server, &QLocalSocket::disconnected, client, &QLocalSocket::disconnectFromServer);
        connect(client, &QLocalSocket::disconnected, this, [this, client] {
            streams.erase(client);
            client->deleteLater();
        });
        pipe(client, server, stream);
    }
}

void XConnectionCounter::pipe(QLocalSocket* from, QLocalSocket* to, ClientStream* stream)
{
    const QByteArray bytes = from->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    if (stream) {
        count(*stream, bytes);
    }
    to->write(bytes);
    to->flush();
}

void XConnectionCounter::count(ClientStream& stream, const QByteArray& bytes)
{
    stream.pending.append(bytes);
    const auto at = [&](qsizetype offset) { return static_cast<std::uint8_t>(stream.pending.at(offset)); };
    const auto card16 = [&](qsizetype offset) {
        return stream.bigEndian ? (at(offset) << 8) | at(offset + 1) : at(offset) | (at(offset + 1) << 8);
    };
    const auto card32 = [&](qsizetype offset) {
        return stream.bigEndian ? (std::size_t(card16(offset)) << 16) | card16(offset + 2)
                                : card16(offset) | (std::size_t(card16(offset + 2)) << 16);
    };
    while (true) {
        std::size_t length = 0;
        if (!stream.setUp) {
            // The setup: byte order, version, then the lengths of the
            // authorization's name and data, each padded to four bytes.
            if (stream.pending.size() < 12) {
                return;
            }
            stream.bigEndian = at(0) == 'B';
            length = 12 + padded(card16(6)) + padded(card16(8));
        } else {
            // A request's length is in four-byte units; zero means the
            // BIG-REQUESTS form, with the length in the next four bytes.
            if (stream.pending.size() < 4) {
                return;
            }
            length = std::size_t(card16(2)) * 4;
            if (length == 0) {
                if (stream.pending.size() < 8) {
                    return;
                }
                length = card32(4) * 4;
            }
        }
        if (length == 0 || static_cast<std::size_t>(stream.pending.size()) < length) {
            return;
        }
        stream.pending.remove(0, static_cast<qsizetype>(length));
        if (stream.setUp) {
            ++requestCount;
        }
        stream.setUp = true;
    }
}

} // namespace lumeno::testing
