/*
 * Builds the Authorization value by joining the request's parts into one text, signing it with
 * HMAC-SHA1 under the secret and writing the result in Base64 behind the key id. The date signed
 * must be the very text sent as the Date header, which httpDate() can supply.
 */
#include "support/objectstore/KXOssSigner.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QMessageAuthenticationCode>

#include <algorithm>

KXOssSigner::KXOssSigner(const QString &keyId, const QString &keySecret)
    : m_keyId(keyId.toUtf8())
    , m_keySecret(keySecret.toUtf8())
{
}

QByteArray KXOssSigner::authorization(const QByteArray &verb, const QByteArray &contentMd5,
                                      const QByteArray &contentType, const QByteArray &date,
                                      const QList<QPair<QByteArray, QByteArray>> &ossHeaders,
                                      const QByteArray &resource) const
{
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const auto &header : ossHeaders)
        headers.append({header.first.toLower().trimmed(), header.second.trimmed()});
    // Sorting comes after lower-casing, so neither the caller's order nor its letter case changes
    // the signature.
    std::sort(headers.begin(), headers.end());

    QByteArray text = verb + '\n' + contentMd5 + '\n' + contentType + '\n' + date + '\n';
    for (const auto &header : headers)
        text += header.first + ':' + header.second + '\n';
    text += resource;
    const QByteArray signature =
            QMessageAuthenticationCode::hash(text, m_keySecret, QCryptographicHash::Sha1).toBase64();
    return "OSS " + m_keyId + ':' + signature;
}

QByteArray KXOssSigner::httpDate()
{
    // The C locale keeps day and month names English whatever language the system uses.
    return QLocale::c()
            .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
            .toLatin1();
}
