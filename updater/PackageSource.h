#pragma once

#include <QString>
#include <QStringList>

class QUrl;

// Where an update package may come from: https from one of the service
// hosts the client is configured with (the hosts of "ApiUrl" and
// "AutoUpdateUrl" in the INI files of the config folder), or the loopback
// interface (tests, the local demo service) over https or http.
class PackageSource
{
public:
    // Lower-case host names of the configured service addresses.
    static QStringList serviceHosts(const QString &appDir);

    static bool isAllowed(const QString &url, const QStringList &serviceHosts);
    static bool isLoopback(const QUrl &url);

    // Lower-case hexadecimal SHA-256 digest: 64 hexadecimal digits.
    static bool isDigest(const QString &text);
};
