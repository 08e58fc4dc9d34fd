/*
 * Checks which time KXMessageManager::applyTime settles on for a message, and whether the message
 * then counts as delayed. The table pairs a stamp and a delay with the expected outcome, and the
 * test makes one static call per row, so no account or client is needed. Arrival is a fixed
 * moment, so no result depends on the clock.
 */
#include "platform/im/KXMessageManager.h"

#include <QtTest>

namespace {

// The Z ending the texts makes Qt read them as UTC, so the results do not shift with the machine's
// time zone.
qint64 ms(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate).toMSecsSinceEpoch();
}

} // namespace

// When a received message was sent: the service's stamp, the server's or
// room's delay, or the arrival; never a time the sender made up.
class tst_KXMessageManager : public QObject
{
    Q_OBJECT
private slots:
    void applyTime_data();
    void applyTime();
};

void tst_KXMessageManager::applyTime_data()
{
    QTest::addColumn<QString>("stamp"); // "" for none
    QTest::addColumn<QString>("delay"); // a trusted delay, "" for none
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("delayed");

    // Has to equal the arrival that applyTime() passes in, or the rows that fall back to it fail.
    const qint64 arrival = ms(QStringLiteral("2026-12-17T10:00:00Z"));
    QTest::newRow("service stamp") << "2026-12-17T09:59:58Z" << "" << ms("2026-12-17T09:59:58Z") << false;
    QTest::newRow("stamp with milliseconds") << "2026-12-17T09:59:58.250Z" << ""
                                             << ms("2026-12-17T09:59:58.250Z") << false;
    QTest::newRow("stamp far in the future") << "2030-01-02T03:04:05Z" << "" << arrival << false;
    QTest::newRow("stamp far in the past") << "2021-01-01T00:00:00Z" << "" << arrival << false;
    QTest::newRow("stamp of 1970") << "1970-01-01T00:00:00Z" << "" << arrival << false;
    QTest::newRow("stamp not a time") << "soon" << "" << arrival << false;
    QTest::newRow("stored message") << "" << "2026-12-10T08:00:00Z" << ms("2026-12-10T08:00:00Z") << true;
    // One second from its delay, the stamp stands although it is a week before the arrival.
    QTest::newRow("stamp beside its delay") << "2026-12-10T07:59:59Z" << "2026-12-10T08:00:00Z"
                                            << ms("2026-12-10T07:59:59Z") << false;
    // Sixteen days from its delay, the stamp loses, although it is only two seconds before the
    // arrival.
    QTest::newRow("stamp far from its delay") << "2026-12-17T09:59:58Z" << "2026-12-01T08:00:00Z"
                                              << ms("2026-12-01T08:00:00Z") << true;
    // Seconds since 1970 outgrow 32 unsigned bits in 2106, so a narrower time would wrap here. The
    // delay one second later is what lets a stamp this far past the arrival stand.
    QTest::newRow("after 2106") << "2107-01-01T00:00:00Z" << "2107-01-01T00:00:01Z" << ms("2107-01-01T00:00:00Z")
                                << false;
}

void tst_KXMessageManager::applyTime()
{
    QFETCH(QString, stamp);
    QFETCH(QString, delay);
    QFETCH(qint64, expected);
    QFETCH(bool, delayed);

    KXMessage message;
    KXMessageManager::applyTime(message, stamp.toStdString(), delay.toStdString(), !stamp.isEmpty(),
                                ms(QStringLiteral("2026-12-17T10:00:00Z")));
    QCOMPARE(qint64(message.getTime()), expected);
    QCOMPARE(message.isDelay(), delayed);
}

QTEST_GUILESS_MAIN(tst_KXMessageManager)
#include "tst_KXMessageManager.moc"
