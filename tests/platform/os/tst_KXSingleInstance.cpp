/*
 * Checks that a key can be held by one KXSingleInstance at a time, within a process and between
 * processes, and that others can read the text stored with it. A helper program plays the other
 * process: its probe command reports what it sees, and its hold command keeps a key until it is
 * killed. A key must become free on release, on destruction of the holder and on the death of its
 * process.
 */
#include "platform/os/KXSingleInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An upper bound per wait, in milliseconds; a wait ends as soon as its event arrives.
constexpr int kWaitMs = 30000;

// Runs the helper's probe and returns (taken, text).
QPair<bool, QString> probeFromAnotherProcess(const QString &key)
{
    QProcess probe;
    probe.start(QStringLiteral(KX_OS_TEST_HELPER), {QStringLiteral("probe"), key});
    if (!probe.waitForFinished(kWaitMs) || probe.exitCode() != 0)
        return {false, QStringLiteral("<probe failed>")};
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    // The first line is the flag, and the rest is the text, which may itself hold newlines:
    // "1\nab" gives (true, "ab").
    const int newline = output.indexOf(QLatin1Char('\n'));
    return {output.left(newline) == QLatin1String("1"), output.mid(newline + 1)};
}

} // namespace

class tst_KXSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void takeProbeRelease();
    void otherProcessSeesTheKey();
    void killedHolderFreesTheKey();
    void textLimit_data();
    void textLimit();

private:
    QTemporaryDir m_runtimeDir;
};

void tst_KXSingleInstance::initTestCase()
{
    // Children inherit it, so every process of the test shares these keys.
    QVERIFY(m_runtimeDir.isValid());
    // This must be set before the first take, and it lets the helper look in the same directory as
    // the test.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeDir.path()));
}

void tst_KXSingleInstance::takeProbeRelease()
{
    const QString key = QStringLiteral("kx-test/take");
    KXSingleInstance first;
    QVERIFY(first.take(key, QStringLiteral("4242")));
    QVERIFY(KXSingleInstance::isKeyTaken(key));
    QCOMPARE(KXSingleInstance::data(key), QStringLiteral("4242"));

    KXSingleInstance second;
    QVERIFY(!second.take(key, QStringLiteral("9999")));
    QVERIFY(!second.errorString().isEmpty());
    // An object that holds a key refuses a second one, and the next check shows that the first key
    // keeps its text.
    QVERIFY(!first.take(QStringLiteral("kx-test/another"), QString()));
    QCOMPARE(KXSingleInstance::data(key), QStringLiteral("4242"));

    first.release();
    QVERIFY(!KXSingleInstance::isKeyTaken(key));
    // Null, not just empty, marks a key without a holder; a holder with an empty text reads back
    // as non-null, as textLimit checks.
    QVERIFY(KXSingleInstance::data(key).isNull());
    QVERIFY(second.take(key, QStringLiteral("9999")));
    QCOMPARE(KXSingleInstance::data(key), QStringLiteral("9999"));
}

void tst_KXSingleInstance::otherProcessSeesTheKey()
{
    const QString key = QStringLiteral("kx-test/shared");
    {
        // There is no release call: leaving the block destroys the holder, and that alone has to
        // free the key for the second probe.
        KXSingleInstance holder;
        QVERIFY(holder.take(key, QStringLiteral("用户 42")));
        const auto seen = probeFromAnotherProcess(key);
        QVERIFY(seen.first);
        QCOMPARE(seen.second, QStringLiteral("用户 42"));
    }
    QCOMPARE(probeFromAnotherProcess(key).first, false);
}

void tst_KXSingleInstance::killedHolderFreesTheKey()
{
    const QString key = QStringLiteral("kx-test/killed");
    QProcess holder;
    holder.start(QStringLiteral(KX_OS_TEST_HELPER), {QStringLiteral("hold"), key, QStringLiteral("12345")});
    // The helper's line confirms that the key is taken. Checking before it arrives would race with
    // the helper's start.
    QVERIFY(holder.waitForReadyRead(kWaitMs));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("taken"));

    QVERIFY(KXSingleInstance::isKeyTaken(key));
    QCOMPARE(KXSingleInstance::data(key), QStringLiteral("12345"));
    KXSingleInstance mine;
    QVERIFY(!mine.take(key, QStringLiteral("mine")));

    holder.kill(); // SIGKILL: the holder cleans nothing up
    // The key is checked after the process has ended, since kill merely sends the signal.
    // CrashExit then confirms that no orderly exit did the freeing.
    QVERIFY(holder.waitForFinished(kWaitMs));
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);

    QVERIFY(!KXSingleInstance::isKeyTaken(key));
    QVERIFY(KXSingleInstance::data(key).isNull());
    // The same object that was refused above succeeds now, so a failed take leaves it usable.
    QVERIFY(mine.take(key, QStringLiteral("mine")));
    QCOMPARE(KXSingleInstance::data(key), QStringLiteral("mine"));
}

void tst_KXSingleInstance::textLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty") << QString() << true;
    QTest::newRow("1023 ASCII bytes") << QString(1023, QLatin1Char('a')) << true;
    QTest::newRow("1024 ASCII bytes") << QString(1024, QLatin1Char('a')) << false;
    // The limit counts UTF-8 bytes, not characters. This character takes 3, so 341 of them fill
    // 1023 bytes and one more reaches 1026.
    QTest::newRow("341 Chinese characters, 1023 bytes") << QString(341, QChar(0x4E2D)) << true;
    QTest::newRow("342 Chinese characters, 1026 bytes") << QString(342, QChar(0x4E2D)) << false;
}

void tst_KXSingleInstance::textLimit()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const QString key = QStringLiteral("kx-test/limit");
    KXSingleInstance holder;

    QCOMPARE(holder.take(key, text), accepted);
    // A text that is refused must not leave the key taken.
    QCOMPARE(KXSingleInstance::isKeyTaken(key), accepted);
    if (accepted) {
        const QString stored = KXSingleInstance::data(key);
        QCOMPARE(stored, text);
        // QCOMPARE treats a null and an empty QString as equal, so the "empty" row needs this
        // separate check.
        QVERIFY(!stored.isNull());
    }
}

QTEST_GUILESS_MAIN(tst_KXSingleInstance)
#include "tst_KXSingleInstance.moc"
