#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Signs store requests with the access key pair. Every signed request of the
// client goes through here, so the secret is used in one place only and is
// never written anywhere.
class KXOssSigner
{
public:
    KXOssSigner(const QString &keyId, const QString &keySecret);

    // The value of the Authorization header. resource is "/bucket/key" with
    // its sub-resources ("?uploadId=..."), values not percent-encoded.
    QByteArray authorization(const QByteArray &verb, const QByteArray &contentMd5,
                             const QByteArray &contentType, const QByteArray &date,
                             const QList<QPair<QByteArray, QByteArray>> &ossHeaders,
                             const QByteArray &resource) const;

    static QByteArray httpDate(); // now, in the form of the Date header

private:
    QByteArray m_keyId;
    QByteArray m_keySecret;
};
