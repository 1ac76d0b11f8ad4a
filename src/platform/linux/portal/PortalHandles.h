#pragma once

#include <QString>

namespace lumeno::platform::portal {

// The object paths the portal gives a caller's requests and sessions. They are
// predictable from the caller's unique name and its own token, which is what
// lets a caller listen for a request's answer before it makes the call.
QString requestPath(const QString& uniqueName, const QString& token);
QString sessionPath(const QString& uniqueName, const QString& token);

// A fresh token: valid as an object path element and not guessable, so that
// no other program can predict and answer our requests.
QString makeToken();

} // namespace lumeno::platform::portal
