#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

#include <optional>

namespace lumeno::testing {

// A certificate authority made for one test program, and a server
// certificate for 127.0.0.1 that it signed. Nothing outside the test trusts
// it: the updater under test is handed the authority in its own TLS
// settings.
class TestAuthority {
public:
    // Absent when the openssl tool failed.
    static std::optional<TestAuthority> make();

    QSslCertificate authority;
    QSslCertificate serverCertificate;
    QSslKey serverKey;
};

} // namespace lumeno::testing
