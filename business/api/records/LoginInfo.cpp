/*
 * Gathers the client's version, operating system and network address into a LoginInfo and turns
 * that into a map.
 */
#include "business/api/records/LoginInfo.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

namespace {

QString hostAddress()
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        // IPv6 addresses are skipped too. With several adapters the first match in Qt's order
        // wins; with none, the loopback text below is returned, so the result is never empty.
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace

LoginInfo LoginInfo::current()
{
    LoginInfo info;
    info.appCode = QStringLiteral("PC");
    info.appVersion = QCoreApplication::applicationVersion();
    info.oSType = QSysInfo::productType();
    info.oSVersion = QSysInfo::productVersion();
    info.ip = hostAddress();
    return info;
}

QVariantMap LoginInfo::toMap() const
{
    // QVariantMap sorts by key, so iteration gives appCode, appVersion, ip, oSType, oSVersion.
    return {{QStringLiteral("appCode"), appCode},
            {QStringLiteral("appVersion"), appVersion},
            {QStringLiteral("oSType"), oSType},
            {QStringLiteral("oSVersion"), oSVersion},
            {QStringLiteral("ip"), ip}};
}
