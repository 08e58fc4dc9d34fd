/*
 * Checks how instants, loosely typed server values and a given "now" become China's wall clock,
 * eight hours ahead of UTC. The fixed inputs are built by utc(), and each data function feeds its
 * rows to the test of the same name. Running under New York's zone makes a slip into local time
 * show up as a wrong hour or date.
 */
#include "business/services/BeiJingTime.h"

#include <QVariant>
#include <QtTest>

// Runs under America/New_York (see CMakeLists.txt): 13 hours behind China in
// winter, 12 in summer, with a skipped hour in March.
class tst_BeiJingTime : public QObject
{
    Q_OBJECT
private slots:
    void instantShown();
    void serverTime_data();
    void serverTime();
    void todayAndMidnight_data();
    void todayAndMidnight();
};

namespace {

// The text is first read as local time, then setTimeSpec relabels it as UTC while keeping the
// clock digits. A conversion such as toUTC() would shift them instead.
QDateTime utc(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    time.setTimeSpec(Qt::UTC);
    return time;
}

} // namespace

void tst_BeiJingTime::instantShown()
{
    // 16:30 UTC plus eight hours is 00:30 on the 11th, so the date has to roll over too.
    const QDateTime instant = utc("2026-03-10 16:30");
    QCOMPARE(BeiJingTime::fromInstant(instant).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             QStringLiteral("2026-03-11 00:30"));
    QCOMPARE(BeiJingTime::fromMSecs(instant.toMSecsSinceEpoch()), BeiJingTime::fromInstant(instant));
    QCOMPARE(BeiJingTime::fromMSecs(instant.toMSecsSinceEpoch()).toMSecsSinceEpoch(), instant.toMSecsSinceEpoch());
    QCOMPARE(BeiJingTime::fromInstant(instant.toLocalTime()).toString(QStringLiteral("HH:mm")), QStringLiteral("00:30"));
    // QDateTime compares instants, not zones, so China's 00:30 equals 16:30 UTC here.
    QCOMPARE(BeiJingTime::at(QDate(2026, 3, 11), QTime(0, 30)), instant);
    QVERIFY(!BeiJingTime::fromInstant(QDateTime()).isValid());
}

void tst_BeiJingTime::serverTime_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown"); // empty: no time

    QTest::newRow("text without a zone") << QVariant("2026-12-19 13:09:00") << "2026-12-19 13:09";
    QTest::newRow("ISO text without a zone") << QVariant("2026-12-19T13:09:00") << "2026-12-19 13:09";
    QTest::newRow("text in UTC") << QVariant("2026-12-19T05:09:00Z") << "2026-12-19 13:09";
    QTest::newRow("text with China's offset") << QVariant("2026-12-19T13:09:00+08:00") << "2026-12-19 13:09";
    // 02:30 does not exist in New York on this day, so reading the text as local time could not
    // keep it.
    QTest::newRow("hour New York skips") << QVariant("2026-03-08 02:30:00") << "2026-03-08 02:30";
    QTest::newRow("date-time in UTC") << QVariant(utc("2026-12-19 05:09")) << "2026-12-19 13:09";
    QTest::newRow("not a time") << QVariant("soon") << "";
    QTest::newRow("absent") << QVariant() << "";
}

void tst_BeiJingTime::serverTime()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    const QDateTime time = BeiJingTime::fromServerTime(value);
    QCOMPARE(time.isValid(), !shown.isEmpty());
    if (time.isValid()) {
        QCOMPARE(time.toString(QStringLiteral("yyyy-MM-dd HH:mm")), shown);
        // Text without a zone would print the same digits under a wrong zone; the offset check
        // catches that.
        QCOMPARE(time.offsetFromUtc(), BeiJingTime::kOffsetSecs);
    }
}

void tst_BeiJingTime::todayAndMidnight_data()
{
    QTest::addColumn<QDateTime>("nowUtc");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<qint64>("toMidnight");

    QTest::newRow("China past midnight, UTC and New York still yesterday")
            << utc("2026-12-18 16:30") << QDate(2026, 12, 19) << qint64(23.5 * 3600 * 1000);
    QTest::newRow("a minute before China's midnight")
            << utc("2026-12-18 15:59") << QDate(2026, 12, 18) << qint64(60 * 1000);
    // 05:00 UTC is 00:00 in New York but 13:00 in China, which leaves 11 hours.
    QTest::newRow("New York's midnight")
            << utc("2026-12-19 05:00") << QDate(2026, 12, 19) << qint64(11 * 3600 * 1000);
}

void tst_BeiJingTime::todayAndMidnight()
{
    QFETCH(QDateTime, nowUtc);
    QFETCH(QDate, today);
    QFETCH(qint64, toMidnight);
    QCOMPARE(BeiJingTime::today(nowUtc), today);
    QCOMPARE(BeiJingTime::msecsToMidnight(nowUtc), toMidnight);
}

// The .moc include after this is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(tst_BeiJingTime)
#include "tst_BeiJingTime.moc"
