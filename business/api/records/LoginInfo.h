#pragma once

#include <QString>
#include <QVariantMap>

// Describes this client installation to the back end ("logInfo" of the
// logins, the registration and the client-event report).
struct LoginInfo
{
    QString appCode;    // the client kind, "PC"
    QString appVersion; // the client's file version
    QString oSType;     // the operating system's product type
    QString oSVersion;
    QString ip;         // the host's first non-loopback address

    // A description of the running client, gathered afresh at each call.
    static LoginInfo current();
    // The five texts in the order the back end documents them.
    QVariantMap toMap() const;
};
