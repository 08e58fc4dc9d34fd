/*
 * Checks that sealed text opens back to the same text and that damaged text, a foreign key or a
 * loosely permitted key file makes opening fail. Each test builds boxes on key file paths inside a
 * temporary folder. A box gets its key file through its first seal, so the tests seal before they
 * inspect or alter that file. Tests with a _data partner run once per row of it.
 */
#include "platform/services/KXSecretBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class tst_KXSecretBox : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void sealsOfOneTextDiffer();
    void changedTextDoesNotOpen_data();
    void changedTextDoesNotOpen();
    void otherKeyDoesNotOpen();
    void keyFileIsPrivate();
    void looseKeyFileIsRefused();

private:
    QString keyFile(const QString &name) const { return m_dir->path() + QStringLiteral("/") + name; }

    // Qt Test calls init() before every test function and every data row, so each run gets an
    // empty folder and the previous one is deleted with its key files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_KXSecretBox::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_KXSecretBox::roundTrip_data()
{
    QTest::addColumn<QString>("plain");

    QTest::newRow("ascii") << "p@ssw0rd";
    QTest::newRow("chinese") << "密码：登录口令";
    QTest::newRow("long") << QString(5000, QLatin1Char('x'));
    QTest::newRow("empty") << "";
}

void tst_KXSecretBox::roundTrip()
{
    QFETCH(QString, plain);
    // The key file's folder does not exist yet: the box creates it.
    const KXSecretBox box(keyFile(QStringLiteral("config/secret.key")));

    const QString sealed = box.seal(plain);
    // Empty text seals to an empty string, which does not count as sealed. For other text an empty
    // result means that sealing failed.
    QCOMPARE(sealed.isEmpty(), plain.isEmpty());
    QCOMPARE(KXSecretBox::isSealed(sealed), !plain.isEmpty());
    // Every string contains the empty string, so the empty row has to skip the search.
    QVERIFY(plain.isEmpty() || !sealed.contains(plain));

    // The old content proves that open() overwrites its output, also in the empty row, where the
    // result must be "" and not "stale".
    QString opened = QStringLiteral("stale");
    QVERIFY(box.open(sealed, opened));
    QCOMPARE(opened, plain);
}

void tst_KXSecretBox::sealsOfOneTextDiffer()
{
    const KXSecretBox box(keyFile(QStringLiteral("secret.key")));
    const QString first = box.seal(QStringLiteral("same"));
    const QString second = box.seal(QStringLiteral("same"));
    QVERIFY(!first.isEmpty());
    QVERIFY(first != second);
}

void tst_KXSecretBox::changedTextDoesNotOpen_data()
{
    QTest::addColumn<int>("flippedByte"); // -1: replace the text instead
    QTest::addColumn<QString>("replacement");

    QTest::newRow("nonce byte") << 0 << "";
    QTest::newRow("cipher byte") << 14 << "";
    // Negative offsets count from the end. -1 is taken as the marker for a replacement, so -2 is
    // the nearest to the end that a row can name.
    QTest::newRow("tag byte") << -2 << "";
    QTest::newRow("no prefix") << -1 << "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    QTest::newRow("not base64") << -1 << "kxs1:***";
    // Has the prefix and valid Base64, but decodes to just 3 bytes.
    QTest::newRow("too short") << -1 << "kxs1:AAAA";
}

void tst_KXSecretBox::changedTextDoesNotOpen()
{
    QFETCH(int, flippedByte);
    QFETCH(QString, replacement);
    const KXSecretBox box(keyFile(QStringLiteral("secret.key")));
    QString sealed = box.seal(QStringLiteral("a password"));
    QVERIFY(!sealed.isEmpty());

    if (flippedByte == -1) {
        sealed = replacement;
    } else {
        // The prefix "kxs1:" is 5 characters long; the Base64 text starts after it.
        QByteArray raw = QByteArray::fromBase64(sealed.mid(5).toLatin1());
        // With 40 raw bytes, for example, -2 would give index 38.
        const int index = flippedByte < 0 ? raw.size() + flippedByte : flippedByte;
        // Toggling one bit guarantees a different value, whatever the byte was.
        raw[index] = char(raw.at(index) ^ 0x01);
        sealed = QStringLiteral("kxs1:") + QString::fromLatin1(raw.toBase64());
    }
    QString opened = QStringLiteral("untouched");
    QVERIFY(!box.open(sealed, opened));
    // A failed open() must leave the caller's string as it was.
    QCOMPARE(opened, QStringLiteral("untouched"));
}

void tst_KXSecretBox::otherKeyDoesNotOpen()
{
    const KXSecretBox one(keyFile(QStringLiteral("one.key")));
    const KXSecretBox two(keyFile(QStringLiteral("two.key")));
    const QString sealed = one.seal(QStringLiteral("pw"));
    QVERIFY(!sealed.isEmpty());
    // Without this seal, two would have no key file, and the failure below would not show that a
    // different key is rejected.
    QVERIFY(!two.seal(QStringLiteral("pw")).isEmpty()); // two has a key of its own now
    QString opened;
    QVERIFY(!two.open(sealed, opened));
    QVERIFY(!KXSecretBox(keyFile(QStringLiteral("none.key"))).open(sealed, opened));
    // Opening must not create a key: a new one could not open existing text anyway.
    QVERIFY(!QFile::exists(keyFile(QStringLiteral("none.key"))));
}

void tst_KXSecretBox::keyFileIsPrivate()
{
    const QString path = keyFile(QStringLiteral("secret.key"));
    QVERIFY(!KXSecretBox(path).seal(QStringLiteral("pw")).isEmpty());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISREG(info.st_mode));
    // The mask keeps the permission bits and drops the file type: read and write for the owner,
    // nothing for group and others.
    QCOMPARE(int(info.st_mode & 0777), 0600);
    QCOMPARE(info.st_size, off_t(32));
}

void tst_KXSecretBox::looseKeyFileIsRefused()
{
    const QString path = keyFile(QStringLiteral("secret.key"));
    const KXSecretBox box(path);
    const QString sealed = box.seal(QStringLiteral("pw"));
    QVERIFY(!sealed.isEmpty());

    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    // The same box object sealed a moment ago, so the file mode has to be checked on each use and
    // not just once.
    QVERIFY(box.seal(QStringLiteral("pw")).isEmpty());
    QString opened;
    QVERIFY(!box.open(sealed, opened));

    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    // Opening the earlier text shows that the refused calls neither replaced nor changed the key.
    QVERIFY(box.open(sealed, opened));
    QCOMPARE(opened, QStringLiteral("pw"));
}

QTEST_GUILESS_MAIN(tst_KXSecretBox)
#include "tst_KXSecretBox.moc"
