/*
 * Decides whether a package address may be used. serviceHosts() gathers the hosts from the INI
 * files, and isAllowed() tests an address against that list after judging loopback addresses by a
 * rule of their own.
 */
#include "updater/PackageSource.h"

#include <QDir>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

QStringList PackageSource::serviceHosts(const QString &appDir)
{
    QStringList hosts;
    const QDir config(appDir + QStringLiteral("/config"));
    for (const QString &name : config.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        const QSettings settings(config.filePath(name), QSettings::IniFormat);
        for (const char *key : {"ApiUrl", "AutoUpdateUrl"}) {
            // An entry that is missing or has no scheme yields an empty host and is skipped.
            const QString host = QUrl(settings.value(QLatin1String(key)).toString()).host().toLower();
            if (!host.isEmpty() && !hosts.contains(host))
                hosts << host;
        }
    }
    return hosts;
}

bool PackageSource::isLoopback(const QUrl &url)
{
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

bool PackageSource::isAllowed(const QString &url, const QStringList &serviceHosts)
{
    const QUrl address(url, QUrl::StrictMode);
    // An address carrying a user name or password is refused, so the text before an @ cannot pass
    // for the host.
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (isLoopback(address))
        return scheme == QLatin1String("https") || scheme == QLatin1String("http");
    // Hosts must match exactly; a subdomain of a listed host is refused.
    return scheme == QLatin1String("https") && serviceHosts.contains(address.host().toLower());
}

bool PackageSource::isDigest(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return pattern.match(text).hasMatch();
}
