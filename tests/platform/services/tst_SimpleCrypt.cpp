/*
 * Checks scrambling and unscrambling with a 64-bit key, the byte layout of the result and the
 * error left behind by each failure. A cypher starts with a version byte and a flags byte,
 * followed by a scrambled body: one random byte, optional integrity data, then the text, possibly
 * compressed. The flags tell the reader what the body holds, so the decrypting object needs the
 * same key but not the same modes. Tests check lastError() right after a call, because it
 * describes the latest operation.
 */
#include "platform/services/SimpleCrypt.h"

#include <QtTest>

namespace {

constexpr quint64 kKey = Q_UINT64_C(0x0c2ad4a4acb9f023);

// Works on its own copy, so the caller can damage one byte at a time from the same intact cypher.
// The XOR toggles one bit, which makes the byte differ in every case.
QByteArray withByteFlipped(QByteArray data, int pos)
{
    data[pos] = char(data.at(pos) ^ 0x10);
    return data;
}

} // namespace

// Qt Test stores column values in the meta-type system, so these enums must be declared before
// addColumn and QFETCH use them.
Q_DECLARE_METATYPE(SimpleCrypt::IntegrityProtectionMode)
Q_DECLARE_METATYPE(SimpleCrypt::CompressionMode)
Q_DECLARE_METATYPE(SimpleCrypt::Error)

class tst_SimpleCrypt : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void sameTextScramblesDifferently();
    void layout_data();
    void layout();
    void decryptFailures_data();
    void decryptFailures();
    void everyChangedByteIsDetected_data();
    void everyChangedByteIsDetected();
    void checksumWinsOverHash();
    void withoutKeyEverythingIsEmpty();
    void keyZeroIsAKey();
};

void tst_SimpleCrypt::roundTrip_data()
{
    QTest::addColumn<SimpleCrypt::CompressionMode>("compression");
    QTest::addColumn<SimpleCrypt::IntegrityProtectionMode>("protection");
    QTest::addColumn<QString>("plain");

    const QString chinese = QStringLiteral("供应商报价单 №42");
    const QString longText = QString(QStringLiteral("repeat ")).repeated(200);
    QTest::newRow("auto, checksum") << SimpleCrypt::CompressionAuto << SimpleCrypt::ProtectionChecksum << chinese;
    QTest::newRow("auto, hash, compressible") << SimpleCrypt::CompressionAuto << SimpleCrypt::ProtectionHash << longText;
    QTest::newRow("always, none") << SimpleCrypt::CompressionAlways << SimpleCrypt::ProtectionNone << chinese;
    QTest::newRow("never, hash") << SimpleCrypt::CompressionNever << SimpleCrypt::ProtectionHash << longText;
    QTest::newRow("empty text") << SimpleCrypt::CompressionAuto << SimpleCrypt::ProtectionChecksum << QString();
}

void tst_SimpleCrypt::roundTrip()
{
    QFETCH(SimpleCrypt::CompressionMode, compression);
    QFETCH(SimpleCrypt::IntegrityProtectionMode, protection);
    QFETCH(QString, plain);

    SimpleCrypt crypt(kKey);
    crypt.setCompressionMode(compression);
    crypt.setIntegrityProtectionMode(protection);
    const QString cypher = crypt.encryptToString(plain);
    QCOMPARE(crypt.lastError(), SimpleCrypt::ErrorNoError);
    QVERIFY(!cypher.isEmpty());
    // The empty row needs the exception, since any string contains an empty one.
    QVERIFY(!cypher.contains(plain) || plain.isEmpty());

    // This object keeps its default modes: compression and protection have to be recognised from
    // the cypher's own flags.
    SimpleCrypt other(kKey);
    QCOMPARE(other.decryptToString(cypher), plain);
    QCOMPARE(other.lastError(), SimpleCrypt::ErrorNoError);
    // The string form is the Base64 of the byte form, and text is carried as UTF-8, so both ways
    // in must give the same bytes.
    QCOMPARE(other.decryptToByteArray(QByteArray::fromBase64(cypher.toLatin1())), plain.toUtf8());
}

void tst_SimpleCrypt::sameTextScramblesDifferently()
{
    // The random first byte changes the whole chain; 1 in 256 pairs would
    // match by chance, so several tries must show more than one form.
    SimpleCrypt crypt(kKey);
    QSet<QByteArray> forms;
    for (int i = 0; i < 8; ++i) {
        const QByteArray cypher = crypt.encryptToByteArray(QStringLiteral("hello"));
        QCOMPARE(crypt.decryptToString(cypher), QStringLiteral("hello"));
        forms.insert(cypher);
    }
    // All eight would be equal by chance only once in 256^7 runs.
    QVERIFY(forms.size() > 1);
}

void tst_SimpleCrypt::layout_data()
{
    QTest::addColumn<SimpleCrypt::CompressionMode>("compression");
    QTest::addColumn<SimpleCrypt::IntegrityProtectionMode>("protection");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("size");

    // Flag values used below: 1 compressed, 2 checksum, 4 hash. Sizes are written as 2 header
    // bytes + 1 random byte + integrity data + text, so the first row expects 2 + 1 + 2 + 3 = 8
    // bytes.
    const QByteArray shortText("abc");
    QTest::newRow("short text stays uncompressed") << SimpleCrypt::CompressionAuto << SimpleCrypt::ProtectionChecksum
                                                   << shortText << 2 << 2 + 1 + 2 + 3;
    QTest::newRow("empty text: random byte and checksum") << SimpleCrypt::CompressionAuto << SimpleCrypt::ProtectionChecksum
                                                          << QByteArray() << 2 << 2 + 1 + 2;
    // A SHA-1 hash takes 20 bytes, which makes 23 in all even though there is no text.
    QTest::newRow("empty text: random byte and hash") << SimpleCrypt::CompressionNever << SimpleCrypt::ProtectionHash
                                                      << QByteArray() << 4 << 2 + 1 + 20;
    QTest::newRow("no integrity data") << SimpleCrypt::CompressionNever << SimpleCrypt::ProtectionNone
                                       << shortText << 0 << 2 + 1 + 3;
    // The compressed size is computed because it depends on zlib. For three letters it exceeds the
    // plain size, which is why the automatic mode above leaves them alone.
    QTest::newRow("forced compression") << SimpleCrypt::CompressionAlways << SimpleCrypt::ProtectionNone
                                        << shortText << 1 << 2 + 1 + qCompress(shortText, 9).size();
}

void tst_SimpleCrypt::layout()
{
    QFETCH(SimpleCrypt::CompressionMode, compression);
    QFETCH(SimpleCrypt::IntegrityProtectionMode, protection);
    QFETCH(QByteArray, plain);
    QFETCH(int, flags);
    QFETCH(int, size);

    SimpleCrypt crypt(kKey);
    crypt.setCompressionMode(compression);
    crypt.setIntegrityProtectionMode(protection);
    const QByteArray cypher = crypt.encryptToByteArray(plain);
    QCOMPARE(cypher.size(), size);
    // Byte 0 is the format version and byte 1 the flags; both are stored unscrambled.
    QCOMPARE(int(cypher.at(0)), 3);
    QCOMPARE(int(cypher.at(1)), flags);
}

void tst_SimpleCrypt::decryptFailures_data()
{
    QTest::addColumn<SimpleCrypt::IntegrityProtectionMode>("protection");
    QTest::addColumn<QByteArray>("cypher"); // empty: encrypt "secret text" with kKey
    QTest::addColumn<quint64>("decryptKey");
    QTest::addColumn<SimpleCrypt::Error>("error");
    QTest::addColumn<bool>("emptyResult");

    // The protection column matters just for rows without a cypher of their own, since it is
    // applied when encrypting.
    QTest::newRow("other key, checksum") << SimpleCrypt::ProtectionChecksum << QByteArray() << quint64(kKey + 1)
                                         << SimpleCrypt::ErrorIntegrityFailed << true;
    QTest::newRow("other key, hash") << SimpleCrypt::ProtectionHash << QByteArray() << quint64(kKey + 1)
                                     << SimpleCrypt::ErrorIntegrityFailed << true;
    // The XOR inverts the second lowest byte of the key, 0xf0 to 0x0f. Without integrity data
    // nothing reveals the wrong key: the caller gets garbage and ErrorNoError.
    QTest::newRow("other key, no integrity: wrong bytes, no error")
        << SimpleCrypt::ProtectionNone << QByteArray() << quint64(kKey ^ 0xff00) << SimpleCrypt::ErrorNoError << false;
    // The first byte is 2 where 3 is expected. The explicit length keeps the array independent of
    // any terminator.
    QTest::newRow("wrong version") << SimpleCrypt::ProtectionChecksum << QByteArray("\x02\x02xyz", 5) << kKey
                                   << SimpleCrypt::ErrorUnknownVersion << true;
    // The version byte is right, but the random byte is missing. Anything below 3 bytes is
    // reported as an unknown version, not as an integrity failure.
    QTest::newRow("too short to be ours") << SimpleCrypt::ProtectionChecksum << QByteArray("\x03\x02", 2) << kKey
                                          << SimpleCrypt::ErrorUnknownVersion << true;
    // After the header and the random byte one byte is left, and the checksum needs two.
    QTest::newRow("checksum flag, no room for it") << SimpleCrypt::ProtectionChecksum << QByteArray("\x03\x02\x11\x22", 4)
                                                   << kKey << SimpleCrypt::ErrorIntegrityFailed << true;
    // Here two bytes are left, and the hash needs 20.
    QTest::newRow("hash flag, no room for it") << SimpleCrypt::ProtectionChecksum << QByteArray("\x03\x04\x11\x22\x33", 5)
                                               << kKey << SimpleCrypt::ErrorIntegrityFailed << true;
}

void tst_SimpleCrypt::decryptFailures()
{
    QFETCH(SimpleCrypt::IntegrityProtectionMode, protection);
    QFETCH(QByteArray, cypher);
    QFETCH(quint64, decryptKey);
    QFETCH(SimpleCrypt::Error, error);
    QFETCH(bool, emptyResult);

    const QByteArray plain("secret text");
    // QFETCH made a local copy, so filling it in does not alter the table row.
    if (cypher.isEmpty()) {
        SimpleCrypt crypt(kKey);
        crypt.setIntegrityProtectionMode(protection);
        cypher = crypt.encryptToByteArray(plain);
    }
    SimpleCrypt crypt(decryptKey);
    const QByteArray result = crypt.decryptToByteArray(cypher);
    QCOMPARE(crypt.lastError(), error);
    // On an error the result must be empty, so that no wrongly decrypted bytes reach the caller.
    QCOMPARE(result.isEmpty(), emptyResult);
    if (!emptyResult)
        QVERIFY(result != plain);
}

void tst_SimpleCrypt::everyChangedByteIsDetected_data()
{
    QTest::addColumn<SimpleCrypt::IntegrityProtectionMode>("protection");
    QTest::newRow("checksum") << SimpleCrypt::ProtectionChecksum;
    QTest::newRow("hash") << SimpleCrypt::ProtectionHash;
}

void tst_SimpleCrypt::everyChangedByteIsDetected()
{
    QFETCH(SimpleCrypt::IntegrityProtectionMode, protection);
    SimpleCrypt crypt(kKey);
    crypt.setIntegrityProtectionMode(protection);
    // These 12 bytes stay uncompressed: the cypher has 2 + 1 + 2 + 12 = 17 bytes with a checksum
    // and 35 with a hash.
    const QByteArray cypher = crypt.encryptToByteArray(QByteArray("twelve bytes"));
    // Byte 2 is the scrambled random byte: changing it changes the chain
    // after it, so it is caught like every other body byte.
    for (int pos = 2; pos < cypher.size(); ++pos) {
        QVERIFY(crypt.decryptToByteArray(withByteFlipped(cypher, pos)).isEmpty());
        QCOMPARE(crypt.lastError(), SimpleCrypt::ErrorIntegrityFailed);
    }
}

void tst_SimpleCrypt::checksumWinsOverHash()
{
    SimpleCrypt crypt(kKey);
    // With protection and compression off, encryption adds nothing but the header and the random
    // byte, so the body is exactly what is built below.
    crypt.setIntegrityProtectionMode(SimpleCrypt::ProtectionNone);
    crypt.setCompressionMode(SimpleCrypt::CompressionNever);
    // Build a body of: checksum of (hash + payload), hash, payload, and mark
    // both flags: only the checksum is checked, the hash stays in the result.
    const QByteArray payload("payload");
    const QByteArray hashed = QCryptographicHash::hash(payload, QCryptographicHash::Sha1) + payload;
    // The checksum has to cover the hash too, because the reader removes the checksum first and
    // verifies all that remains.
    const quint16 sum = qChecksum(hashed.constData(), uint(hashed.size()));
    QByteArray inner;
    // High byte first: a sum of 0x1234 is stored as 0x12, 0x34.
    inner.append(char(sum >> 8)).append(char(sum & 0xff)).append(hashed);
    QByteArray cypher = crypt.encryptToByteArray(inner);
    // The flags lie outside the scrambled body, so they can be set afterwards without disturbing
    // it. The value becomes 6.
    cypher[1] = char(0x02 | 0x04);

    // The result is 27 bytes, the 20 of the hash and the 7 of "payload". Had the hash been handled
    // as well, just the 7 would remain.
    QCOMPARE(crypt.decryptToByteArray(cypher), hashed);
    QCOMPARE(crypt.lastError(), SimpleCrypt::ErrorNoError);
}

void tst_SimpleCrypt::withoutKeyEverythingIsEmpty()
{
    SimpleCrypt crypt;
    QVERIFY(!crypt.hasKey());
    QVERIFY(crypt.encryptToByteArray(QByteArray("x")).isEmpty());
    QCOMPARE(crypt.lastError(), SimpleCrypt::ErrorNoKeySet);
    QVERIFY(crypt.encryptToString(QStringLiteral("x")).isEmpty());
    QCOMPARE(crypt.lastError(), SimpleCrypt::ErrorNoKeySet);

    // The object without a key cannot produce a cypher, so a keyed one supplies a valid input. The
    // missing key is then the sole reason for the failure.
    SimpleCrypt keyed(kKey);
    const QByteArray cypher = keyed.encryptToByteArray(QByteArray("x"));
    QVERIFY(crypt.decryptToByteArray(cypher).isEmpty());
    QCOMPARE(crypt.lastError(), SimpleCrypt::ErrorNoKeySet);
    QVERIFY(crypt.decryptToString(QString::fromLatin1(cypher.toBase64())).isEmpty());
    QCOMPARE(crypt.lastError(), SimpleCrypt::ErrorNoKeySet);
}

void tst_SimpleCrypt::keyZeroIsAKey()
{
    // Having a key is tracked apart from its value: 0 passed to the constructor counts as set,
    // unlike the default constructor above.
    SimpleCrypt crypt(0);
    QVERIFY(crypt.hasKey());
    QCOMPARE(crypt.decryptToString(crypt.encryptToString(QStringLiteral("zero"))), QStringLiteral("zero"));
    QCOMPARE(crypt.lastError(), SimpleCrypt::ErrorNoError);
}

QTEST_GUILESS_MAIN(tst_SimpleCrypt)
#include "tst_SimpleCrypt.moc"
