#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// Scrambles short texts with a caller-supplied 64-bit key: a chained XOR over
// the key's bytes behind a random first byte, optionally compressed and
// optionally followed by a checksum or SHA-1 check of the payload. It keeps
// casual readers out and detects changed data; it is not encryption that
// withstands analysis, so real secrets belong in KXSecretBox.
//
// Failures never throw: they return an empty result and leave the reason in
// lastError(). One thread at a time per object.
class SimpleCrypt
{
public:
    enum CompressionMode { CompressionAuto = 0, CompressionAlways = 1, CompressionNever = 2 };
    enum IntegrityProtectionMode { ProtectionNone = 0, ProtectionChecksum = 1, ProtectionHash = 2 };
    enum Error { ErrorNoError = 0, ErrorNoKeySet = 1, ErrorUnknownVersion = 2, ErrorIntegrityFailed = 3 };

    SimpleCrypt();
    explicit SimpleCrypt(quint64 key);

    void setKey(quint64 key);
    bool hasKey() const; // a key of 0 that was set counts as a key

    void setCompressionMode(CompressionMode mode) { m_compressionMode = mode; }
    CompressionMode compressionMode() const { return m_compressionMode; }
    void setIntegrityProtectionMode(IntegrityProtectionMode mode) { m_protectionMode = mode; }
    IntegrityProtectionMode integrityProtectionMode() const { return m_protectionMode; }
    Error lastError() const { return m_lastError; }

    // Texts are taken as UTF-8; the string forms carry the scrambled bytes as Base64.
    QByteArray encryptToByteArray(const QByteArray &plain);
    QByteArray encryptToByteArray(const QString &plain);
    QString encryptToString(const QByteArray &plain);
    QString encryptToString(const QString &plain);

    // Empty on failure (see lastError()); an empty input gives an empty
    // result without error.
    QByteArray decryptToByteArray(const QByteArray &cypher);
    QByteArray decryptToByteArray(const QString &cypher);
    QString decryptToString(const QByteArray &cypher);
    QString decryptToString(const QString &cypher);

private:
    quint64 m_key = 0;
    std::array<char, 8> m_keyParts {};
    bool m_hasKey = false;
    CompressionMode m_compressionMode = CompressionAuto;
    IntegrityProtectionMode m_protectionMode = ProtectionChecksum;
    Error m_lastError = ErrorNoError;
};
