/*
 * Exercises the stateless helpers for chat IDs, GUIDs, image names, random numbers and timestamps,
 * and the polling wait. The ID conversions run from a table of rows and take their domains from
 * the KXConfiger singleton, which initTestCase fills before any row is evaluated. The wait is
 * tried in three settings: a condition that stays false, one that needs this thread's event loop,
 * and one polled from a plain std::thread.
 */
#include "platform/core/KXFileInfo.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"

#include <QtTest>

#include <atomic>
#include <thread>

class tst_KXUtils : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void jids_data();
    void jids();
    void createObjGuid();
    void isImgFile_data();
    void isImgFile();
    void randomValues();
    void timestamp();
    void waitTimesOut();
    void waitSeesEventsOnGuiThread();
    void waitOnWorkerThread();
};

void tst_KXUtils::initTestCase()
{
    // The rows expect "muc.example.com" for rooms, so the room domain has to follow from the
    // server domain given here.
    KXConfiger::instance()->setImServer(QStringLiteral("example.com"), QStringLiteral("127.0.0.1"), 5222);
}

void tst_KXUtils::jids_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("jid of id") << "getJidString" << "u1" << "u1@example.com";
    QTest::newRow("jid of jid") << "getJidString" << "u1@example.com" << "u1@example.com";
    QTest::newRow("id of full jid") << "getIdFromJid" << "u1@example.com/tavo" << "u1";
    QTest::newRow("id of id") << "getIdFromJid" << "u1" << "u1";
    // With nothing in front of the @ there is no ID to cut out, so the input comes back whole
    // instead of as an empty string.
    QTest::newRow("id of bare domain") << "getIdFromJid" << "@example.com" << "@example.com";
    QTest::newRow("room jid of id") << "getRoomJid" << "r1" << "r1@muc.example.com";
    QTest::newRow("room jid of room jid") << "getRoomJid" << "r1@muc.example.com" << "r1@muc.example.com";
    // A room marker at position 0 has no room name before it, so the text does not count as a room
    // JID and the suffix is still appended.
    QTest::newRow("room marker at start") << "getRoomJid" << "@muc.x" << "@muc.x@muc.example.com";
    QTest::newRow("room id of room jid") << "getRoomIdFromJid" << "r1@muc.example.com/nick" << "r1";
    QTest::newRow("room id of id") << "getRoomIdFromJid" << "r1" << "r1";
}

void tst_KXUtils::jids()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    QString result;
    // The function under test travels as text in the row. A name that matches none of the three
    // comparisons ends up in getRoomIdFromJid, so a misspelt row would test that one.
    if (function == QLatin1String("getJidString"))
        result = KXUtils::getJidString(input, KXConfiger::instance()->getDomain());
    else if (function == QLatin1String("getIdFromJid"))
        result = KXUtils::getIdFromJid(input, KXConfiger::instance()->getDomain());
    else if (function == QLatin1String("getRoomJid"))
        result = KXUtils::getRoomJid(input, KXConfiger::instance()->getMucDomain());
    else
        result = KXUtils::getRoomIdFromJid(input);
    QCOMPARE(result, expected);
}

void tst_KXUtils::createObjGuid()
{
    const QString guid = KXUtils::createObjGuid();
    // The form is 32 lower-case hex digits, without the braces and dashes of QUuid's default text.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(guid).hasMatch(), qPrintable(guid));
    QVERIFY(KXUtils::createObjGuid() != guid);
}

void tst_KXUtils::isImgFile_data()
{
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<bool>("image");

    QTest::newRow("upper-case png") << "/x/a.PNG" << true;
    QTest::newRow("mixed-case jpeg") << "/x/a.b.JpEg" << true;
    QTest::newRow("jpg") << "a.jpg" << true;
    QTest::newRow("bmp") << "a.bmp" << true;
    QTest::newRow("gif") << "a.gif" << true;
    QTest::newRow("webp") << "a.webp" << false;
    QTest::newRow("no suffix") << "/x/png" << false;
    // The suffix is taken from the file name alone; a dot in a folder name must not make the file
    // an image.
    QTest::newRow("dot in folder only") << "/x.png/file" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_KXUtils::isImgFile()
{
    QFETCH(QString, localPath);
    QFETCH(bool, image);

    KXFileInfo file;
    file.m_localPath = localPath;
    QCOMPARE(KXUtils::isImgFile(file), image);
}

void tst_KXUtils::randomValues()
{
    const QString alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    for (int i = 0; i < 2000; ++i) {
        const int value = KXUtils::getRandomInterger(30000, 60000);
        // The range is half open: 30000 may come up, 60000 may not.
        QVERIFY2(value >= 30000 && value < 60000, qPrintable(QString::number(value)));
        QVERIFY(alphabet.contains(KXUtils::getRandChar()));
    }
    // From 5 to 6 leaves 5 as the one possible value. An empty range (5, 5) or a reversed one (9,
    // 5) returns the first argument.
    QCOMPARE(KXUtils::getRandomInterger(5, 6), 5);
    QCOMPARE(KXUtils::getRandomInterger(5, 5), 5);
    QCOMPARE(KXUtils::getRandomInterger(9, 5), 9);
    // The width of this range does not fit in an int, so the helper has to compute it in a wider
    // type.
    const int wide = KXUtils::getRandomInterger(INT_MIN, INT_MAX);
    QVERIFY(wide < INT_MAX);
}

void tst_KXUtils::timestamp()
{
    // One second and five milliseconds after the epoch: 1000 + 5 = 1005.
    QCOMPARE(KXUtils::getTimestamp(QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1, 5), Qt::UTC)), quint64(1005));
    const QDateTime instant(QDate(2021, 6, 1), QTime(12, 30, 0, 250), Qt::UTC);
    // The same instant expressed in local time must give the same count, whatever time zone the
    // machine is set to.
    QCOMPARE(KXUtils::getTimestamp(instant.toLocalTime()), quint64(instant.toMSecsSinceEpoch()));
    // Past the 32-bit second count (2106-02-07): no wrap, no cap.
    const QDateTime late(QDate(2107, 1, 1), QTime(0, 0, 0, 7), Qt::UTC);
    QCOMPARE(KXUtils::getTimestamp(late), quint64(late.toMSecsSinceEpoch()));
    // The result is unsigned, so an instant before the epoch is cut to 0 instead of wrapping to a
    // huge number; an invalid QDateTime gives 0 as well.
    QCOMPARE(KXUtils::getTimestamp(QDateTime(QDate(1969, 12, 31), QTime(23, 0), Qt::UTC)), quint64(0));
    QCOMPARE(KXUtils::getTimestamp(QDateTime()), quint64(0));

    const auto before = quint64(QDateTime::currentMSecsSinceEpoch());
    const quint64 now = KXUtils::getCurrentTimestamp();
    QVERIFY(now >= before);
    QVERIFY(now <= quint64(QDateTime::currentMSecsSinceEpoch()));
}

void tst_KXUtils::waitTimesOut()
{
    int calls = 0;
    QVERIFY(!waitForCondition([&calls] { ++calls; return false; }, 1, 50));
    // More than one call shows that the condition is polled again until the wait gives up.
    QVERIFY(calls > 1);
}

void tst_KXUtils::waitSeesEventsOnGuiThread()
{
    bool ready = false;
    // The timer can fire only while this thread processes events, so a wait that merely slept
    // would never see the flag turn true.
    QTimer::singleShot(50, this, [&ready] { ready = true; });
    QVERIFY(waitForCondition([&ready] { return ready; }, 10, 20));
}

void tst_KXUtils::waitOnWorkerThread()
{
    std::atomic<bool> ready{false};
    std::atomic<int> result{-1};
    // The lambda refers to locals of this function, so join() must come before they go out of
    // scope, and before the result is read. The initial -1 tells a worker that never stored
    // anything from one whose wait failed (0).
    std::thread worker([&] { result = waitForCondition([&ready] { return ready.load(); }, 10, 20) ? 1 : 0; });
    ready = true;
    worker.join();
    QCOMPARE(result.load(), 1);
}

QTEST_GUILESS_MAIN(tst_KXUtils)
#include "tst_KXUtils.moc"
