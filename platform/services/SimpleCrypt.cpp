/*
 * Scrambles bytes with a 64-bit key by a chained XOR and reverses it. The result is a version
 * byte, a flags byte and a scrambled body: one random byte, an optional checksum or SHA-1 hash,
 * then the payload, compressed or not. Decryption follows the stored flags, not the object's
 * modes, so only the key has to match. A key must be set first; without one both directions return
 * an empty array and set ErrorNoKeySet.
 */
#include "platform/services/SimpleCrypt.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtDebug>

namespace {

// Version and flag values are part of the stored form: changing one makes existing data unreadable
// or misread.
constexpr char kVersion = 3;
constexpr char kFlagCompressed = 0x01;
constexpr char kFlagChecksum = 0x02;
constexpr char kFlagHash = 0x04;
constexpr int kChecksumSize = 2;
constexpr int kHashSize = 20;

quint16 checksum(const QByteArray &bytes)
{
    // CRC-16 of ISO 3309 (X.25), the checksum stored data already carries.
    return qChecksum(bytes.constData(), uint(bytes.size()), Qt::ChecksumIso3309);
}

QByteArray sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

} // namespace

SimpleCrypt::SimpleCrypt() = default;

SimpleCrypt::SimpleCrypt(quint64 key)
{
    setKey(key);
}

void SimpleCrypt::setKey(quint64 key)
{
    m_key = key;
    // Lowest byte first: key 0x0102030405060708 gives m_keyParts[0] = 0x08 and m_keyParts[7] =
    // 0x01.
    for (int i = 0; i < 8; ++i)
        m_keyParts[size_t(i)] = char(key >> (8 * i));
    m_hasKey = true;
}

bool SimpleCrypt::hasKey() const
{
    return m_hasKey;
}

QByteArray SimpleCrypt::encryptToByteArray(const QByteArray &plain)
{
    if (!m_hasKey) {
        qWarning() << "No key set.";
        m_lastError = ErrorNoKeySet;
        return QByteArray();
    }

    QByteArray payload = plain;
    char flags = 0;
    if (m_compressionMode != CompressionNever) {
        // qCompress writes the plain length as 4 big-endian bytes before the
        // zlib stream, which is the stored form.
        const QByteArray compressed = qCompress(plain, 9);
        // Unless compression is forced, it is kept only when strictly shorter; short texts often
        // grow from the length prefix and zlib framing.
        if (m_compressionMode == CompressionAlways || compressed.size() < plain.size()) {
            payload = compressed;
            flags |= kFlagCompressed;
        }
    }

    QByteArray integrity;
    if (m_protectionMode == ProtectionChecksum) {
        // Taken over the payload as stored, after compression, so decryption can check it before
        // unpacking. The high byte goes first: 0x1234 is written as 0x12, 0x34.
        const quint16 sum = checksum(payload);
        integrity.append(char(sum >> 8)).append(char(sum & 0xff));
        flags |= kFlagChecksum;
    } else if (m_protectionMode == ProtectionHash) {
        integrity = sha1(payload);
        flags |= kFlagHash;
    }

    QByteArray body;
    body.reserve(1 + integrity.size() + payload.size());
    // Through the chaining below, this byte alters the whole body, so the same text can scramble
    // differently on each call.
    body.append(char(QRandomGenerator::global()->generate() & 0xff));
    body.append(integrity);
    body.append(payload);

    char previous = 0;
    for (int pos = 0; pos < body.size(); ++pos) {
        // With key parts 0x08, 0x07 and body 0x41, 0x42, the first byte becomes 0x41 ^ 0x08 ^ 0 =
        // 0x49 and the second 0x42 ^ 0x07 ^ 0x49 = 0x0C.
        body[pos] = char(body.at(pos) ^ m_keyParts[size_t(pos % 8)] ^ previous);
        previous = body.at(pos);
    }

    QByteArray result;
    result.reserve(2 + body.size());
    // These two bytes stay unscrambled because decryption reads them before it touches the body.
    result.append(kVersion).append(flags).append(body);
    m_lastError = ErrorNoError;
    return result;
}

QByteArray SimpleCrypt::encryptToByteArray(const QString &plain)
{
    return encryptToByteArray(plain.toUtf8());
}

QString SimpleCrypt::encryptToString(const QByteArray &plain)
{
    const QByteArray cypher = encryptToByteArray(plain);
    // Empty only when no key is set, since even an empty text yields at least three bytes.
    return cypher.isEmpty() ? QString() : QString::fromLatin1(cypher.toBase64());
}

QString SimpleCrypt::encryptToString(const QString &plain)
{
    return encryptToString(plain.toUtf8());
}

QByteArray SimpleCrypt::decryptToByteArray(const QByteArray &cypher)
{
    if (!m_hasKey) {
        qWarning() << "No key set.";
        m_lastError = ErrorNoKeySet;
        return QByteArray();
    }
    if (cypher.isEmpty()) {
        m_lastError = ErrorNoError;
        return QByteArray();
    }
    // A scrambled text has at least its version, flags and random byte; a
    // shorter one is not ours, and saying so keeps a stale "no error" from
    // passing an empty result off as a decrypted one.
    if (cypher.size() < 3 || cypher.at(0) != kVersion) {
        qWarning() << "Invalid version or not a cyphertext.";
        m_lastError = ErrorUnknownVersion;
        return QByteArray();
    }

    const char flags = cypher.at(1);
    QByteArray body = cypher.mid(2);
    char previous = 0;
    for (int pos = 0; pos < body.size(); ++pos) {
        // Saved before it is overwritten, as the next byte was chained to the scrambled form: 0x0C
        // ^ 0x07 ^ 0x49 gives back 0x42.
        const char scrambled = body.at(pos);
        body[pos] = char(scrambled ^ m_keyParts[size_t(pos % 8)] ^ previous);
        previous = scrambled;
    }
    body.remove(0, 1); // the random byte

    bool intact = true;
    // The checksum is looked at first if both flags are set; with neither, the body passes
    // unchecked.
    if (flags & kFlagChecksum) {
        if (body.size() < kChecksumSize) {
            intact = false;
        } else {
            const quint16 stored = quint16((quint8(body.at(0)) << 8) | quint8(body.at(1)));
            body.remove(0, kChecksumSize);
            intact = stored == checksum(body);
        }
    } else if (flags & kFlagHash) {
        if (body.size() < kHashSize) {
            intact = false;
        } else {
            const QByteArray stored = body.left(kHashSize);
            body.remove(0, kHashSize);
            intact = stored == sha1(body);
        }
    }
    if (!intact) {
        m_lastError = ErrorIntegrityFailed;
        return QByteArray();
    }

    if (flags & kFlagCompressed)
        body = qUncompress(body);

    m_lastError = ErrorNoError;
    return body;
}

QByteArray SimpleCrypt::decryptToByteArray(const QString &cypher)
{
    return decryptToByteArray(QByteArray::fromBase64(cypher.toUtf8()));
}

QString SimpleCrypt::decryptToString(const QByteArray &cypher)
{
    // A failure also comes out as an empty string; m_lastError tells it from an empty text.
    return QString::fromUtf8(decryptToByteArray(cypher));
}

QString SimpleCrypt::decryptToString(const QString &cypher)
{
    return QString::fromUtf8(decryptToByteArray(cypher));
}
