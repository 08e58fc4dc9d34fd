/*
 * Feeds KXDebugger::tracerPid() text in the format of a Linux process status file and compares the
 * number it finds. A missing, malformed or empty field has to give 0, the same as a process that
 * is not traced.
 */
#include "platform/os/KXDebugger.h"

#include <QtTest>

class tst_KXDebugger : public QObject
{
    Q_OBJECT
private slots:
    void tracerPid_data();
    void tracerPid();
};

void tst_KXDebugger::tracerPid_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<long>("pid");

    const QByteArray head = "Name:\tkxclient\nState:\tS (sleeping)\nPid:\t812\nPPid:\t1\n";
    QTest::newRow("not traced") << head + "TracerPid:\t0\nUid:\t0\n" << 0L;
    QTest::newRow("traced") << head + "TracerPid:\t4711\nUid:\t0\n" << 4711L;
    QTest::newRow("last line without newline") << head + "TracerPid:\t99" << 99L;
    QTest::newRow("first line") << QByteArray("TracerPid: 7\n") << 7L;
    QTest::newRow("missing") << head << 0L;
    // The field name has to begin its line. A plain substring search would return 5 here.
    QTest::newRow("other field ending in the name") << head + "NotTracerPid:\t5\n" << 0L;
    QTest::newRow("malformed value") << head + "TracerPid:\tx\n" << 0L;
    QTest::newRow("empty") << QByteArray() << 0L;
}

void tst_KXDebugger::tracerPid()
{
    QFETCH(QByteArray, status);
    QFETCH(long, pid);
    // The length is passed separately, so parsing is bounded by it.
    QCOMPARE(KXDebugger::tracerPid(status.constData(), std::size_t(status.size())), pid);
}

QTEST_GUILESS_MAIN(tst_KXDebugger)
#include "tst_KXDebugger.moc"
