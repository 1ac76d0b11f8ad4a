#pragma once

#include <QLocalServer>
#include <QObject>

#include <QByteArray>

#include <cstddef>
#include <map>
#include <string>

class QLocalSocket;

namespace lumeno::testing {

// A display of its own in front of the test's X server: a Unix-socket proxy
// that passes every byte on unchanged and counts the connections made
// through it and the requests its clients send. It runs on the Qt loop, so
// its clients are served while the test waits on a condition.
class XConnectionCounter final : public QObject {
    Q_OBJECT

public:
    // `serverDisplay` is the real server's ":N".
    explicit XConnectionCounter(const std::string& serverDisplay);
    ~XConnectionCounter() override;

    bool listening() const { return proxy.isListening(); }
    // ":M", the value for DISPLAY that reaches the server through here.
    const std::string& displayName() const { return name; }

    std::size_t connections() const { return opened; }
    // The X requests clients sent so far, their connection setup not counted.
    std::size_t requests() const { return requestCount; }

private:
    // What a client sent that does not make a whole request yet.
    struct ClientStream {
        QByteArray pending;
        bool setUp = false;
        bool bigEndian = false;
    };

    void accept();
    void pipe(QLocalSocket* from, QLocalSocket* to, ClientStream* stream);
    void count(ClientStream& stream, const QByteArray& bytes);

    QLocalServer proxy;
    std::string serverPath;
    std::string lockPath;
    std::string name;
    std::size_t opened = 0;
    std::size_t requestCount = 0;
    std::map<QLocalSocket*, ClientStream> streams;
};

} // namespace lumeno::testing
