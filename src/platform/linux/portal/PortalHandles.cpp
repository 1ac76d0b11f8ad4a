/*
 * Builds portal object paths from a caller's bus name and token, so ":1.42" with token "abc" gives
 * a request path ending in "request/1_42/abc".
 */
#include "platform/linux/portal/PortalHandles.h"

#include <QRandomGenerator>

namespace lumeno::platform::portal {

namespace {

// ":1.42" becomes "1_42".
QString senderElement(const QString& uniqueName)
{
    // Object path elements allow only letters, digits and underscores, so the colon and dots must
    // go.
    QString element = uniqueName.startsWith(QLatin1Char(':')) ? uniqueName.mid(1) : uniqueName;
    element.replace(QLatin1Char('.'), QLatin1Char('_'));
    return element;
}

QString handlePath(const char* kind, const QString& uniqueName, const QString& token)
{
    return QStringLiteral("/org/freedesktop/portal/desktop/%1/%2/%3")
        .arg(QLatin1String(kind), senderElement(uniqueName), token);
}

} // namespace

QString requestPath(const QString& uniqueName, const QString& token)
{
    return handlePath("request", uniqueName, token);
}

QString sessionPath(const QString& uniqueName, const QString& token)
{
    return handlePath("session", uniqueName, token);
}

QString makeToken()
{
    // Zero-padded to 16 hex digits: 255 ends in "00ff".
    return QStringLiteral("lumeno%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

} // namespace lumeno::platform::portal
