// Start-up of the client with a large local store: the time from process
// start until the main window is shown and logged in (the client logs in by
// itself against the local sandbox, under a private Xvfb), against a bare Qt
// program that opens a main window and reads the same rows with one query.
// The store holds kSessions sessions and kMessages messages of the demo user.
// Both programs run kRounds times in turn; the medians are printed, with the
// peak resident memory of each program's own process.

#include "business/stores/MessageDB.h"
#include "platform/core/KXAppPaths.h"
#include "sandbox/KXSandbox.h"
#include "tests/fixtures/KXXvfbDisplay.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

// Each session gets kMessages / kSessions messages, here 10, by integer division. Keep kMessages a
// multiple of kSessions, or the store holds fewer rows than the count printed at the end.
constexpr int kSessions = 10000;
constexpr int kMessages = 100000;
constexpr int kRounds = 3;
constexpr int kWaitMs = 180000;
// The demo user of the sandbox's login reply: organisation and XMPP id.
const QString kOrganisation = QStringLiteral("5120");
const QString kUser = QStringLiteral("u10231");

struct Run
{
    // Stays -1 when the marker was not seen. That sorts before any real time, so with three runs
    // the median is -1 once two of them fail.
    qint64 ms = -1;
    qint64 peakKiB = 0;
};

// Tables come from MessageDB, rows from plain SQL, so the column lists below must follow the
// client's schema. On success *file names the database, which main hands to the baseline.
bool fillStore(const QString &appDir, QString *file)
{
    KXAppPaths::setAppDir(appDir);
    {
        // Has to run before the inserts, which are prepared against kx_session and kx_message and
        // create no tables themselves.
        MessageDB schema(kOrganisation, kUser); // the client's own tables
        schema.loadSessions();
    }
    *file = KXAppPaths::path(QStringLiteral("localdb/%1_%2_msgs.db").arg(kOrganisation, kUser));
    bool filled = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(*file);
        if (!db.open())
            return false;
        // One transaction for all 110,000 rows; in autocommit mode each insert would be a
        // transaction of its own.
        db.transaction();
        QSqlQuery session(db);
        session.prepare(QStringLiteral("insert into kx_session (data_status, extendParam, id, last_time, msg_unread,"
                                       " owner, session_type, showname) values (0, '', ?, ?, 0, ?, 0, ?)"));
        QSqlQuery message(db);
        message.prepare(QStringLiteral("insert into kx_message (data_status, extendParam, id, isShow, msg_body,"
                                       " msg_send_status, msg_time, msg_type, sender_id, session_id)"
                                       " values (0, '', ?, 1, ?, 1, ?, 1, ?, ?)"));
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        filled = true;
        // The first failed insert ends both loops through filled, and the commit is then skipped.
        for (int i = 0; i < kSessions && filled; ++i) {
            const QString id = QStringLiteral("u%1").arg(30000 + i);
            session.addBindValue(id);
            // Session i was last active i seconds ago and its message m is m milliseconds older:
            // for i = 2, m = 3 that is now - 2003. Message 0 thus carries the session's last_time.
            session.addBindValue(now - i * 1000);
            session.addBindValue(kUser);
            session.addBindValue(QStringLiteral("联系人%1").arg(i));
            filled = session.exec();
            for (int m = 0; m < kMessages / kSessions && filled; ++m) {
                const QString messageId = QStringLiteral("m%1-%2").arg(i).arg(m);
                message.addBindValue(messageId);
                message.addBindValue(QStringLiteral("{\"sendMsgKey\":\"%1\",\"type\":1,\"text\":\"第%2条消息\"}")
                                         .arg(messageId)
                                         .arg(m));
                message.addBindValue(now - i * 1000 - m);
                // Odd messages come from the demo user and even ones from the contact, five each
                // per session.
                message.addBindValue(m % 2 ? kUser : id);
                message.addBindValue(id);
                filled = message.exec();
            }
        }
        if (!filled)
            std::fprintf(stderr, "bench_startup: %s\n", qPrintable(session.lastError().text() + message.lastError().text()));
        filled = filled && db.commit();
    }
    // Qt wants a connection removed only after its QSqlDatabase and queries are gone, hence the
    // scope above.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return filled;
}

qint64 peakKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   51200 kB" loses its label, is trimmed and split at the space,
        // giving 51200.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

Run runOnce(const QString &program, const QStringList &arguments, QProcessEnvironment environment,
            const QString &outFile)
{
    // Both programs report to the same path, so a marker left by the previous run would end this
    // one at the first poll.
    QFile::remove(outFile);
    environment.insert(QStringLiteral("KX_PROBE_OUT"), outFile);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    Run run;
    QElapsedTimer clock;
    // Started before the process, so that creating it counts as start-up time.
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted())
        return run;
    // Ends on the marker, on the program's exit or after kWaitMs; the last two leave ms at -1.
    while (clock.elapsed() < kWaitMs && process.state() == QProcess::Running) {
        QFile out(outFile);
        // Matching the newline too means the whole marker line has been written.
        if (out.open(QIODevice::ReadOnly) && out.readAll().contains("main-window\n")) {
            run.ms = clock.elapsed();
            break;
        }
        QThread::msleep(5);
    }
    // Read while the process still runs, since its /proc entry goes away with it.
    run.peakKiB = peakKiB(process.processId());
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return run;
}

// Returns a whole run, so the printed peak memory belongs to the run with the median time and is
// not a median itself. Times of 900, 700 and 800 give the run of 800.
Run median(QList<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.ms < b.ms; });
    return runs.at(runs.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    KXXvfbDisplay display;
    if (!display.startForBrowser())
        return 1;
    QTemporaryDir dir;
    const QString appDir = dir.filePath(QStringLiteral("app"));
    KXSandbox sandbox;
    KXSandbox::Options options;
    options.appDir = appDir;
    if (!sandbox.start(options)) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(sandbox.errorString()));
        return 1;
    }
    QString store;
    if (!fillStore(appDir, &store)) {
        std::fprintf(stderr, "bench_startup: the store could not be filled\n");
        return 1;
    }

    const QProcessEnvironment environment = sandbox.clientEnvironment(dir.filePath(QStringLiteral("home")));

    const QString bin = QCoreApplication::applicationDirPath();
    const QString out = dir.filePath(QStringLiteral("probe.out"));
    QList<Run> client;
    QList<Run> baseline;
    for (int round = 0; round < kRounds; ++round) {
        client.append(runOnce(bin + QStringLiteral("/kxclient_probe"), {}, environment, out));
        baseline.append(runOnce(bin + QStringLiteral("/bench_startup_baseline"), {store}, environment, out));
    }
    const Run c = median(client);
    const Run b = median(baseline);
    if (c.ms < 0 || b.ms < 0) {
        std::fprintf(stderr, "bench_startup: a program never showed its main window\n");
        return 1;
    }
    std::printf("store_sessions %d count\n", kSessions);
    std::printf("store_messages %d count\n", kMessages);
    std::printf("startup_client %lld ms\n", c.ms);
    std::printf("startup_baseline %lld ms\n", b.ms);
    // The lower bound of 1 avoids dividing by zero; 1500 ms against 300 ms prints 5.00.
    std::printf("ratio %.2f\n", double(c.ms) / double(qMax<qint64>(1, b.ms)));
    std::printf("peak_memory_client %lld KiB\n", c.peakKiB);
    std::printf("peak_memory_baseline %lld KiB\n", b.peakKiB);
    return 0;
}
