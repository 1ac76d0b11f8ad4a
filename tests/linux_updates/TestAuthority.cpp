/*
 * Makes a throwaway certificate authority and a server certificate signed by it, by running the
 * openssl tool in a temporary folder. The results are read into memory before make() returns,
 * because the folder and its files vanish with it.
 */
#include "TestAuthority.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace lumeno::testing {

namespace {

constexpr int toolTimeoutMilliseconds = 30000;

// Reports a failed run as a test failure together with the tool's output, so callers only need to
// stop. A tool that cannot be started or takes over 30 seconds fails here as well.
bool runOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("openssl"), arguments);
    if (!tool.waitForFinished(toolTimeoutMilliseconds) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << arguments.join(' ').toStdString() << ":\n"
                      << tool.readAll().toStdString();
        return false;
    }
    return true;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which become a null certificate or key and are caught
    // by the check at the end of make().
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<TestAuthority> TestAuthority::make()
{
    QTemporaryDir folder;
    const QString path = folder.path();
    const QString curve = QStringLiteral("ec_paramgen_curve:prime256v1");
    QFile extensions(path + QStringLiteral("/server.ext"));
    // Clients reach the server by its address rather than a host name, so the certificate has to
    // name that IP as a subject alternative name.
    if (!extensions.open(QIODevice::WriteOnly) ||
        extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                         "extendedKeyUsage=serverAuth\n") < 0) {
        return std::nullopt;
    }
    // Closing flushes the file before openssl reads it.
    extensions.close();
    // Each step needs files from the ones before it: the authority, then the server's key and
    // request, then the signature. The && stops at the first failure.
    const bool made =
        runOpenssl(path, {"req", "-x509", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "ca.key",
                          "-out", "ca.pem", "-days", "2", "-subj", "/CN=Lumeno test authority"}) &&
        runOpenssl(path, {"req", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "server.key", "-out",
                          "server.csr", "-subj", "/CN=127.0.0.1"}) &&
        runOpenssl(path, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                          "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
    if (!made) {
        return std::nullopt;
    }
    TestAuthority authority;
    authority.authority = QSslCertificate(contents(path + QStringLiteral("/ca.pem")));
    authority.serverCertificate = QSslCertificate(contents(path + QStringLiteral("/server.pem")));
    authority.serverKey = QSslKey(contents(path + QStringLiteral("/server.key")), QSsl::Ec);
    if (authority.authority.isNull() || authority.serverCertificate.isNull() || authority.serverKey.isNull()) {
        return std::nullopt;
    }
    return authority;
}

} // namespace lumeno::testing
