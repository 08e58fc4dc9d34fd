#include "platform/os/KXCrashHandler.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int kCrashEndsWithinMs = 15000;

} // namespace

class tst_KXCrashHandler : public QObject
{
    Q_OBJECT
private slots:
    void dumpFileName_data();
    void dumpFileName();
    void crashWritesOneReport_data();
    void crashWritesOneReport();
};

void tst_KXCrashHandler::dumpFileName_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("name");

    QTest::newRow("single digits padded")
        << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)) << QStringLiteral("20240102-030405.dmp");
    QTest::newRow("two digits") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))
                                << QStringLiteral("20231231-235959.dmp");
    QTest::newRow("midnight") << QDateTime(QDate(2025, 3, 9), QTime(0, 0, 0))
                              << QStringLiteral("20250309-000000.dmp");
    QTest::newRow("three-digit year") << QDateTime(QDate(999, 10, 10), QTime(10, 10, 10))
                                      << QStringLiteral("09991010-101010.dmp");
}

void tst_KXCrashHandler::dumpFileName()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, name);
    QCOMPARE(KXCrashHandler::dumpFileName(time), name);
}

void tst_KXCrashHandler::crashWritesOneReport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("invalid memory access")
        << QStringLiteral("segv") << int(SIGSEGV) << QStringLiteral("signal 11 (SIGSEGV)");
    QTest::newRow("abort") << QStringLiteral("abort") << int(SIGABRT) << QStringLiteral("signal 6 (SIGABRT)");
    QTest::newRow("arithmetic signal")
        << QStringLiteral("fpe") << int(SIGFPE) << QStringLiteral("signal 8 (SIGFPE)");
    // The handler runs on the crashing thread, which holds the lock of the
    // services' shutdown: running that shutdown there would hang the process.
    QTest::newRow("worker thread holding the shutdown's lock")
        << QStringLiteral("worker") << int(SIGSEGV) << QStringLiteral("signal 11 (SIGSEGV)");
}

void tst_KXCrashHandler::crashWritesOneReport()
{
    QFETCH(QString, kind);
    QFETCH(int, signal);
    QFETCH(QString, firstLine);
    QTemporaryDir appDir;
    QVERIFY(appDir.isValid());
    // Reports go beside the executable, so the child runs from a copy.
    const QString program = appDir.filePath(QStringLiteral("crasher"));
    QVERIFY(QFile::copy(QStringLiteral(KX_OS_TEST_HELPER), program));

    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    QProcess child;
    child.start(program, {QStringLiteral("crash"), kind});
    // A watchdog, not a measure: a handler that hangs fails here instead of
    // holding up the suite.
    if (!child.waitForFinished(kCrashEndsWithinMs)) {
        child.kill();
        child.waitForFinished();
        QFAIL("the crashed process did not end");
    }
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1000);
    // Ended by the signal itself, as it would have without the handler.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(child.exitCode(), signal);

    const QStringList reports = QDir(appDir.filePath(QStringLiteral("dmp"))).entryList(QDir::Files);
    QCOMPARE(reports.size(), 1);
    const QString name = reports.first();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}\\.dmp$")).match(name).hasMatch(),
             qPrintable(name));
    const QDateTime named = QDateTime::fromString(name.left(15), QStringLiteral("yyyyMMdd-HHmmss"));
    QVERIFY2(named >= before.addMSecs(-before.time().msec()) && named <= after, qPrintable(name));

    QFile report(appDir.filePath(QStringLiteral("dmp/") + name));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    // A short text: a signal line and symbols, never memory contents.
    QVERIFY(text.size() < 64 * 1024);
    QVERIFY(!text.contains('\0'));
    QCOMPARE(QString::fromUtf8(text.left(text.indexOf('\n'))), firstLine);
    QVERIFY(text.contains("\nbacktrace:\n"));
}

QTEST_GUILESS_MAIN(tst_KXCrashHandler)
#include "tst_KXCrashHandler.moc"
