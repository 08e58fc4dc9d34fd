/*
 * Starts a separate tev-server process in each test below and judges it from outside, by exit
 * code, log text, replies and CPU time. The usual path is to start it with flags, bring about the
 * event under test, wait for the process to finish and then read its standard error. Tests that
 * need a server which stays up pass their own pid and executable name for the parent watch, while
 * parentWatch() hands it a sleep process that it can kill. No state is kept between tests, so they
 * can run in any order.
 */
#include "tests/fixtures/KXProxyBackendFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXTevServerProcess.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>
#include <vector>

#include <unistd.h>

// How tev-server starts and ends: flags, the parent watch, a port in use and
// the interrupt with and without a request in flight.
class tst_TevServerLifecycle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void badFlags_data();
    void badFlags();
    void flagFormsAndDebugMode();
    void parentWatch_data();
    void parentWatch();
    void portTaken();
    void interrupt_data();
    void interrupt();
    void outOfDescriptors();

private:
    static QProcessEnvironment fastWatch();
    static QString selfName();
};

namespace {

// Short enough for the three checks that parentWatch() waits for to fit easily into the 5 seconds
// QTRY_VERIFY allows by default.
constexpr int kShortWatchMs = 200;

// Matches a date of 10 characters, a blank, a time of 8 and a blank: the 20 characters that
// hasLogLine() cuts off. Without the multiline option ^ stands for the start of the text, so
// matching a whole log tests its first line.
const QRegularExpression kLogLine(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} "));

// The rest of the line must equal text, not just contain it, so extra words before or after a
// message make the search fail.
bool hasLogLine(const QString &log, const QString &text)
{
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (kLogLine.match(line).hasMatch() && line.mid(20) == text)
            return true;
    }
    return false;
}

// CPU time a process has used, user and system, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // -1 marks a process that cannot be read. A caller taking a difference has to check separately
    // that the process is alive, as the result could come out negative and look like little use.
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The second field is the program name in brackets and may itself hold blanks or brackets, so
    // counting starts after the last closing one. Index 0 is then field 3, which puts user time
    // (field 14) at index 11 and system time (field 15) at 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    // The kernel counts in clock ticks: at 100 per second, 150 ticks are 1.5 seconds.
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

} // namespace

QProcessEnvironment tst_TevServerLifecycle::fastWatch()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("TEV_SERVER_WATCH_INTERVAL_MS"), QString::number(kShortWatchMs));
    return env;
}

// The file name without its folder, to go with this process's own pid in -pid and -pfile.
QString tst_TevServerLifecycle::selfName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void tst_TevServerLifecycle::initTestCase()
{
    // parentWatch() needs this program; a system without it fails here, before any server is
    // started.
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("sleep")).isEmpty());
}

void tst_TevServerLifecycle::badFlags_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Asking for help ends like a wrong flag, with exit code 2 and the usage text. There is no
    // message to look for in these two rows.
    QTest::newRow("help") << QStringList{QStringLiteral("-h")} << QString();
    QTest::newRow("long help") << QStringList{QStringLiteral("-help")} << QString();
    QTest::newRow("undefined flag") << QStringList{QStringLiteral("-nosuch=1")}
                                    << QStringLiteral("flag provided but not defined: -nosuch");
    QTest::newRow("pid not an integer") << QStringList{QStringLiteral("-pid=abc")}
                                        << QStringLiteral("invalid value \"abc\" for flag -pid");
    // Flag and value are two arguments here, so "yes" is taken as the value of -debug and
    // rejected, not skipped as a stray word.
    QTest::newRow("debug not an integer") << QStringList{QStringLiteral("-debug"), QStringLiteral("yes")}
                                          << QStringLiteral("invalid value \"yes\" for flag -debug");
    QTest::newRow("missing value") << QStringList{QStringLiteral("-port")}
                                   << QStringLiteral("flag needs an argument: -port");
}

void tst_TevServerLifecycle::badFlags()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    // No port is passed to start(), since these servers end while reading their flags and never
    // listen.
    QVERIFY(server.start(arguments));
    QVERIFY(server.waitFinished());
    QCOMPARE(server.exitCode(), 2);
    const QString usage = server.standardError();
    QVERIFY(usage.contains(message));
    // The usage text must follow whatever the message was, so these three checks hold for every
    // row.
    QVERIFY(usage.contains(QStringLiteral("Listen http port,default:9999")));
    QVERIFY(usage.contains(QStringLiteral("是否开启debug模式,默认关闭")));
    QVERIFY(usage.contains(QStringLiteral("  -tevproxy string")));
}

void tst_TevServerLifecycle::flagFormsAndDebugMode()
{
    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    const quint16 port = KXTestEnv::freeLoopbackPort();
    // The value as the next argument works as well as -name=value.
    QVERIFY(server.start({QStringLiteral("-port"), QString::number(port), QStringLiteral("-debug=1"),
                          QStringLiteral("-pid"), QString::number(QCoreApplication::applicationPid()),
                          QStringLiteral("-pfile=") + selfName()},
                         {}, port));
    QTRY_VERIFY(server.standardOutput().contains(QStringLiteral("/cache/set --> cache write")));
    // The key was never stored, yet the status is 200: an absent key is reported in the body. That
    // makes this a handy probe for a server that is up, and outOfDescriptors() uses it too.
    QCOMPARE(KXTevServerProcess::request(port, "GET", "/cache/get?key=x").status, 200);
    server.interrupt();
    QVERIFY(server.waitFinished());
    QCOMPARE(server.exitCode(), 0);
}

void tst_TevServerLifecycle::parentWatch_data()
{
    QTest::addColumn<QString>("pfile");
    QTest::addColumn<bool>("watchedAlive");

    // The running program is sleep, so this row passes only if case is ignored when the names are
    // compared.
    QTest::newRow("name in capitals matches") << QStringLiteral("SLEEP") << true;
    // The pid is alive in this row and the next. A live process under another name, or with no
    // name given, counts as a mismatch, so a reused pid does not keep the server running.
    QTest::newRow("wrong executable name") << QStringLiteral("kxclient") << false;
    QTest::newRow("empty pfile") << QString() << false;
}

void tst_TevServerLifecycle::parentWatch()
{
    QFETCH(QString, pfile);
    QFETCH(bool, watchedAlive);

    QProcess watched;
    // 600 seconds outlast the test, so the process ends when it is killed and not by itself.
    watched.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    QVERIFY(watched.waitForStarted());
    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    const quint16 port = KXTestEnv::freeLoopbackPort();
    QVERIFY(server.start({QStringLiteral("-port=%1").arg(port), QStringLiteral("-pid=%1").arg(watched.processId()),
                          QStringLiteral("-pfile=") + pfile},
                         fastWatch(), watchedAlive ? port : 0)); // a mismatch may end it before it is reached
    const QString pidLine = QStringLiteral("Process.Pid:%1").arg(watched.processId());
    if (watchedAlive) {
        // Several checks pass while the watched process runs ...
        QTRY_VERIFY(server.standardError().count(pidLine) >= 3);
        QVERIFY(server.running());
        // ... and the server ends once it is gone.
        watched.kill();
        QVERIFY(watched.waitForFinished());
    }
    // Both ways meet here: a watched process that is gone and one that never matched give the same
    // exit code and the same last message.
    QVERIFY(server.waitFinished());
    QCOMPARE(server.exitCode(), 1);
    QVERIFY2(hasLogLine(server.standardError(), QStringLiteral("Server Shutdown:match with pfile error")),
             qPrintable(server.standardError()));
    // In the mismatch rows the sleep process still runs and has to be ended here. In the other row
    // it is gone already, and kill() on a finished QProcess does nothing.
    watched.kill();
    watched.waitForFinished();
}

void tst_TevServerLifecycle::portTaken()
{
    QTcpServer holder;
    // Port 0 lets the system choose. The socket stays open until the test returns, so the port is
    // certain to be taken when the server tries it.
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    QVERIFY(server.start({QStringLiteral("-port=%1").arg(holder.serverPort())}));
    QVERIFY(server.waitFinished());
    QCOMPARE(server.exitCode(), 1);
    const QString log = server.standardError();
    // The match is against the whole log, so the very first thing written must be a log line with
    // its time stamp.
    QVERIFY2(kLogLine.match(log).hasMatch() && log.contains(QStringLiteral(" listen: ")), qPrintable(log));
    // The wording comes from the system's error text, whose capitals differ between sources.
    QVERIFY(log.contains(QStringLiteral("address already in use"), Qt::CaseInsensitive));
}

void tst_TevServerLifecycle::interrupt_data()
{
    QTest::addColumn<int>("backendDelaySecs"); // 0: no request in flight
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("replyStatus");

    QTest::newRow("idle") << 0 << 0 << QStringLiteral("Server exiting") << 0;
    // The two delays enclose the server's deadline: 2 seconds must fit into it, 30 must not.
    QTest::newRow("request finishing in time") << 2 << 0 << QStringLiteral("Server exiting") << 200;
    QTest::newRow("request outlasting the deadline") << 30 << 1
                                                     << QStringLiteral("Server Shutdown:context deadline exceeded") << 0;
}

void tst_TevServerLifecycle::interrupt()
{
    QFETCH(int, backendDelaySecs);
    QFETCH(int, exitCode);
    QFETCH(QString, lastLine);
    QFETCH(int, replyStatus);

    KXProxyBackendFake backend;
    QVERIFY(backend.start(QStringLiteral("slow")));
    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    const quint16 port = KXTestEnv::freeLoopbackPort();
    QVERIFY(server.start({QStringLiteral("-port=%1").arg(port),
                          QStringLiteral("-tevproxy=http://127.0.0.1:%1").arg(backend.port()),
                          QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                          QStringLiteral("-pfile=") + selfName()},
                         {}, port));
    // A connection that sent nothing is idle and must not hold the shutdown up.
    QTcpSocket idle;
    // Stays open in all rows, including the one without a request, where the server must still
    // exit with 0.
    idle.connectToHost(QStringLiteral("127.0.0.1"), port);
    QVERIFY(idle.waitForConnected());

    QTcpSocket inFlight;
    if (backendDelaySecs > 0) {
        inFlight.connectToHost(QStringLiteral("127.0.0.1"), port);
        QVERIFY(inFlight.waitForConnected());
        inFlight.write("GET /v1/slow HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port)
                       + "\r\nX-Fake-Delay: " + QByteArray::number(backendDelaySecs) + "\r\n\r\n");
        QVERIFY(inFlight.waitForBytesWritten());
        // The interrupt has to find the request in flight. Once the back-end has recorded it, it
        // has passed through the server; an earlier interrupt could arrive before it was even
        // read.
        QTRY_COMPARE(backend.requests().size(), 1);
    }
    server.interrupt();
    // 15 seconds are less than the 30 the slowest back-end takes, so the last row cannot pass by
    // simply waiting for the answer.
    QVERIFY(server.waitFinished(15000));
    QCOMPARE(server.exitCode(), exitCode);
    const QString log = server.standardError();
    QVERIFY2(hasLogLine(log, QStringLiteral("Shutdown Server ...")), qPrintable(log));
    QVERIFY2(hasLogLine(log, lastLine), qPrintable(log));
    if (backendDelaySecs > 0) {
        // Ends when the server closes the connection or nothing arrives for a second; what came in
        // stays in the socket's buffer for readAll(). In the last row no reply is expected, which
        // shows as status 0.
        while (inFlight.waitForReadyRead(1000)) {
        }
        const auto reply = KXTevServerProcess::parse(inFlight.readAll());
        QCOMPARE(reply.status, replyStatus);
        // A reply finished during the shutdown must tell the client that the connection will not
        // be used again.
        if (replyStatus == 200)
            QCOMPARE(reply.headers.value("connection"), QByteArray("close"));
    }
}

// Out of file descriptors, the server pauses accepting instead of trying
// again at once, says so once, and serves again when descriptors are free.
void tst_TevServerLifecycle::outOfDescriptors()
{
    // Each io thread holds a few descriptors of its own (epoll, its wake-up
    // and its timer); the limit leaves room for about 30 connections.
    const int limit = 4 * QThread::idealThreadCount() + 40;
    // With 8 threads the limit is 4 * 8 + 40 = 72 and 92 connections are opened, more than the
    // server could hold even if it used no descriptor for anything else.
    const int connections = limit + 20;
    constexpr int kObserveMs = 1500;

    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    server.setDescriptorLimit(limit);
    const quint16 port = KXTestEnv::freeLoopbackPort();
    // The fast parent watch also looks at /proc while no descriptor is free.
    QVERIFY(server.start({QStringLiteral("-port=%1").arg(port),
                          QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                          QStringLiteral("-pfile=") + selfName()},
                         fastWatch(), port));
    // Sockets can be neither copied nor moved, so the vector holds pointers. It owns them, and
    // clearing it closes every connection at once.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < connections; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
        // Succeeds past the limit as well: the kernel completes the handshake and queues the
        // connection before the server accepts it.
        QVERIFY(held.back()->waitForConnected());
    }
    QTRY_VERIFY(server.standardError().contains(QStringLiteral("Accept error")));

    // A window to watch the server while it cannot accept: a loop trying
    // again at once would use most of a core in it.
    const double cpuBefore = cpuSeconds(server.pid());
    QElapsedTimer window;
    window.start();
    // qWait() keeps the event loop running, unlike a plain sleep, so output of the server can
    // still be taken in during the window.
    QTest::qWait(kObserveMs);
    const double cpuUsed = cpuSeconds(server.pid()) - cpuBefore;
    // The measured time is used, not kObserveMs, because the wait can overrun on a busy machine.
    const double seconds = window.elapsed() / 1000.0;
    // Has to come before the CPU check: for a process that is gone cpuSeconds() gives -1, and the
    // negative difference would pass as low use.
    QVERIFY2(server.running(), qPrintable(server.standardError()));
    // A fifth of one core: in a window of 1.5 seconds at most 0.3 seconds of CPU time.
    QVERIFY2(cpuUsed < 0.2 * seconds, qPrintable(QStringLiteral("%1 s of CPU in %2 s").arg(cpuUsed).arg(seconds)));

    // Closing these connections lets the server release its own ends and so get descriptors back.
    // That takes a moment, hence the repeated request below.
    held.clear();
    QTRY_COMPARE_WITH_TIMEOUT(
        KXTevServerProcess::request(port, "GET", "/cache/get?key=x", {}, {}, QByteArray(), 2000).status, 200, 15000);
    const QString log = server.standardError();
    // Counted after the recovery, so it covers the whole pause: one message, however often
    // accepting was tried.
    QCOMPARE(log.count(QStringLiteral("Accept error")), 1);
    // The fast watch logs a line per check and would swamp the count, so its lines are left out.
    // Of the rest two are allowed, the accept error and one more.
    int otherLines = 0;
    for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        otherLines += line.contains(QStringLiteral("Process.Pid:")) ? 0 : 1;
    QVERIFY2(otherLines <= 2, qPrintable(log));
    server.interrupt();
    QVERIFY(server.waitFinished());
    QCOMPARE(server.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_TevServerLifecycle)
#include "tst_TevServerLifecycle.moc"
