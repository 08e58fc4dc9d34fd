/*
 * Covers what the updater does around a download: reading its argument, the lock for each client,
 * the check of the package address, ending the client's processes and writing the log. The last
 * test runs the built program itself. initTestCase lays out an application folder with a copy of
 * /bin/sleep as the client, puts a second copy of the same name elsewhere, and sends Qt's messages
 * to a log in the application folder. init deletes that log before each test function and data
 * row, so a check finds only the lines of its own row.
 */
#include "platform/os/KXSingleInstance.h"
#include "updater/PackageSource.h"
#include "updater/ProcessControl.h"
#include "updater/UpdateArgument.h"
#include "updater/UpdaterLog.h"

#include <QtTest>

class tst_UpdaterStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void parse_data();
    void parse();
    void lockKey_data();
    void lockKey();
    void oneUpdaterPerClient();
    void packageSource_data();
    void packageSource();
    void onlyTheClientOfThisFolderIsEnded();
    void logLine();
    void program_data();
    void program();

private:
    QString logText() const;

    QTemporaryDir m_dir;
    QString m_appDir;
    QString m_client;
};

void tst_UpdaterStart::initTestCase()
{
    // Moves Qt's standard paths to test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_appDir = m_dir.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(m_appDir + QStringLiteral("/log")));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("elsewhere"))));
    m_client = m_appDir + QStringLiteral("/kxclient");
    // Both copies have the same file name and content and differ only in their folder, which is
    // what the folder checks and the process test need to tell apart.
    for (const QString &path : {m_client, m_dir.filePath(QStringLiteral("elsewhere/kxclient"))}) {
        QFile::remove(path);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), path));
    }
    UpdaterLog::setFile(m_appDir + QStringLiteral("/log/update.log"));
    // From here on, messages logged inside this process, such as those of parseArguments, can be
    // read back through logText().
    qInstallMessageHandler(&UpdaterLog::logMessageHandler);
}

void tst_UpdaterStart::init()
{
    QFile::remove(UpdaterLog::file());
}

QString tst_UpdaterStart::logText() const
{
    // A log that does not exist yet reads as empty text.
    QFile file(UpdaterLog::file());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void tst_UpdaterStart::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    // The log only has to contain this text, while the text for the user in the next column must
    // match exactly.
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("shown");

    const QString client = m_dir.filePath(QStringLiteral("app/kxclient"));
    const QString good = QString::fromUtf8(R"({"url":"https://127.0.0.1/up.zip","desc":"d","appPath":"%1","appName":"KX","title":"t"})")
                             .arg(client);
    const QString self = QStringLiteral("/opt/kx/updater");
    // The last argument is taken as the JSON. With no argument given, that is the program's own
    // path, so the error is about the format and not about a missing argument.
    QTest::newRow("no argument: own path is no JSON") << QStringList{self} << false << "升级参数格式不合理！" << "";
    QTest::newRow("empty argument") << QStringList{self, ""} << false << "未接收到升级参数！" << "";
    QTest::newRow("empty object") << QStringList{self, "{}"} << false << "升级参数格式不合理！" << "";
    // An array is valid JSON and passes the format check, then fails for lack of the key; an empty
    // object is already refused as badly formed.
    QTest::newRow("array has no keys") << QStringList{self, "[1]"} << false << "缺少启动程序路径参数: appPath！" << "";
    const QString objectPath = QString::fromUtf8(R"({"appPath":{},"url":"x"})");
    QTest::newRow("appPath an object") << QStringList{self, objectPath} << false
                                       << "缺少启动程序路径参数: appPath！" << "";
    const QString missing = m_dir.filePath(QStringLiteral("app/none"));
    QTest::newRow("client missing") << QStringList{self, QString::fromUtf8(R"({"appPath":"%1","url":"x"})").arg(missing)}
                                    << false << "未找到启动程序: " << QStringLiteral("未找到启动程序: ") + missing;
    // This file exists, so the row gets past the check for a missing client and reaches the one
    // for the folder.
    const QString other = m_dir.filePath(QStringLiteral("elsewhere/kxclient"));
    QTest::newRow("client in another folder")
        << QStringList{self, QString::fromUtf8(R"({"appPath":"%1","url":"x"})").arg(other)} << false
        << "启动程序不在升级程序目录中: " << QStringLiteral("启动程序不在升级程序目录中: ") + other;
    QTest::newRow("url missing") << QStringList{self, QString::fromUtf8(R"({"appPath":"%1"})").arg(client)} << false
                                 << "缺少下载地址参数: url！" << "缺少下载地址参数: url！";
    // Logged but not shown to the user, unlike the missing address in the row before.
    QTest::newRow("digest malformed")
        << QStringList{self, QString::fromUtf8(R"({"appPath":"%1","url":"x","sha256":"abc"})").arg(client)} << false
        << "升级包校验值不合理" << "";
    QTest::newRow("complete, earlier arguments ignored") << QStringList{self, "--extra", good} << true << "updater启动参数" << "";
    QTest::newRow("JSON not last") << QStringList{self, good, "--extra"} << false << "升级参数格式不合理！" << "";
}

void tst_UpdaterStart::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(QString, logged);
    QFETCH(QString, shown);

    UpdateArgument argument;
    // A stale text that parseArguments has to overwrite: a path that returned without setting the
    // error would fail the next comparison but one.
    QString shownError = QStringLiteral("stale");
    QCOMPARE(parseArguments(arguments, m_appDir, argument, &shownError), accepted);
    QCOMPARE(shownError, shown);
    QVERIFY2(logText().contains(logged), qPrintable(logText()));
    if (accepted) {
        QCOMPARE(argument.appPath, m_client);
        QCOMPARE(argument.url, QStringLiteral("https://127.0.0.1/up.zip"));
        QCOMPARE(argument.appName, QStringLiteral("KX"));
        QCOMPARE(argument.title, QStringLiteral("t"));
    }
}

void tst_UpdaterStart::lockKey_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("shared");

    QTest::newRow("same path") << "/opt/kx/kxclient" << "/opt/kx/kxclient" << true;
    // The key ignores letter case but not the kind of slash, so callers have to pass the client's
    // path in one consistent form to meet on the same lock.
    QTest::newRow("letter case only") << "/opt/KX/kxclient" << "/opt/kx/KXCLIENT" << true;
    QTest::newRow("slash against backslash") << "/opt/kx/kxclient" << "\\opt\\kx\\kxclient" << false;
    QTest::newRow("another folder") << "/opt/kx/kxclient" << "/opt/kx2/kxclient" << false;
}

void tst_UpdaterStart::lockKey()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, shared);
    QCOMPARE(updaterLockKey(first) == updaterLockKey(second), shared);
    // The length stays the same for paths of different lengths.
    QCOMPARE(updaterLockKey(first).size(), 32);
}

void tst_UpdaterStart::oneUpdaterPerClient()
{
    // The lock the program takes; the kernel drops it with a dead holder.
    KXSingleInstance first;
    // Two objects in one process play two updaters. After its refused attempt the second can still
    // take the key of another client, so the lock is bound to the key and a failed take leaves the
    // object usable.
    KXSingleInstance second;
    const QString key = updaterLockKey(m_client);
    QVERIFY(first.take(key, QStringLiteral("1")));
    QVERIFY(!second.take(key, QStringLiteral("2")));
    QVERIFY(second.take(updaterLockKey(m_client + QStringLiteral("2")), QStringLiteral("2")));
    first.release();
    // Asked while the second object still holds its other key, which must not count for this one.
    QVERIFY(!KXSingleInstance::isKeyTaken(key));
}

void tst_UpdaterStart::packageSource_data()
{
    // Allowed are the hosts of the two addresses that packageSource() writes to kx.ini, over https
    // only, and loopback, which is in neither address and may also use http.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("https, service host") << "https://update.example.com/up.zip" << true;
    QTest::newRow("https, host of the API address") << "https://api.example.com:8443/p/up.zip" << true;
    QTest::newRow("http, service host") << "http://update.example.com/up.zip" << false;
    QTest::newRow("https, foreign host") << "https://example.org/up.zip" << false;
    // The host begins with the service host but is a different one, so hosts have to be compared
    // whole and not by their beginning.
    QTest::newRow("https, look-alike host") << "https://update.example.com.evil.org/up.zip" << false;
    QTest::newRow("user info") << "https://x@update.example.com/up.zip" << false;
    QTest::newRow("loopback, https") << "https://127.0.0.1:4443/up.zip" << true;
    QTest::newRow("loopback, http") << "http://localhost:8080/up.zip" << true;
    QTest::newRow("file scheme") << "file:///etc/passwd" << false;
    QTest::newRow("no address") << "" << false;
}

void tst_UpdaterStart::packageSource()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QDir().mkpath(m_appDir + QStringLiteral("/config"));
    QFile ini(m_appDir + QStringLiteral("/config/kx.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The capitals in the second address are intended: the rows use lower case, so the host must
    // match without regard to case. The paths differ from the rows' paths too and play no part.
    ini.write("[General]\nApiUrl=https://api.example.com:8443/trv\nAutoUpdateUrl=https://Update.Example.com/check\n");
    // Closing flushes the buffer; serviceHosts() opens the file by its path and would otherwise
    // find it empty.
    ini.close();
    QCOMPARE(PackageSource::isAllowed(url, PackageSource::serviceHosts(m_appDir)), allowed);
}

void tst_UpdaterStart::onlyTheClientOfThisFolderIsEnded()
{
    QProcess here;
    QProcess elsewhere;
    // Both sleep for 600 seconds, far longer than the test, so a process that ends early was ended
    // by the call below.
    here.start(m_client, {QStringLiteral("600")});
    elsewhere.start(m_dir.filePath(QStringLiteral("elsewhere/kxclient")), {QStringLiteral("600")});
    QVERIFY(here.waitForStarted() && elsewhere.waitForStarted());

    // Despite its name the function gets a full path here, and the process of the same name in the
    // other folder has to survive.
    QVERIFY(ProcessControl::killProcessesByName(m_client));
    QVERIFY(here.waitForFinished(30000));
    QCOMPARE(elsewhere.state(), QProcess::Running);
    elsewhere.kill();
    elsewhere.waitForFinished();
}

void tst_UpdaterStart::logLine()
{
    // The message carries its own quotes, which must reach the line unescaped.
    const QString line = UpdaterLog::formatLine(QtWarningMsg, "main.cpp", 12, QStringLiteral("\"a b\""));
    const QRegularExpression form(
        QString::fromUtf8(R"(^Warning: File:\(main\.cpp\) Line:\(12\) "a b" \(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \S+\)$)"));
    QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
    // An info message has no label, so its line starts with a blank. Without a file name the line
    // number is written as 0, although 5 was passed.
    QVERIFY(UpdaterLog::formatLine(QtInfoMsg, nullptr, 5, QStringLiteral("m")).startsWith(QStringLiteral(" File:() Line:(0) m (")));

    // Lines from several threads arrive whole, each ended by CR LF.
    QThreadPool pool;
    // 8 tasks with 50 lines each make the 400 lines expected below. Two lines run together or one
    // torn apart would change that number or break the check of a line's beginning and end.
    for (int i = 0; i < 8; ++i)
        pool.start([i] {
            for (int n = 0; n < 50; ++n)
                qDebug() << "line" << i << n;
        });
    // Reading the log earlier would miss lines still being written.
    pool.waitForDone();
    const QStringList lines = logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 400);
    for (const QString &each : lines)
        QVERIFY2(each.startsWith(QStringLiteral("Debug: File:(")) && each.endsWith(QLatin1Char(')')), qPrintable(each));
}

void tst_UpdaterStart::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("holdLock"); // another updater works on this client
    // Looked for in this order, each behind the one before.
    QTest::addColumn<QStringList>("logged");

    const QString exit = QStringLiteral("updater exit");
    QTest::newRow("no argument") << QStringList{} << false << QStringList{"升级参数格式不合理！", exit};
    QTest::newRow("empty object") << QStringList{"{}"} << false << QStringList{"升级参数格式不合理！", exit};
    QTest::newRow("array") << QStringList{"[1]"} << false << QStringList{"缺少启动程序路径参数: appPath！", exit};
    // CLIENT becomes the full JSON in program(), because the client's path is known only once that
    // test has its own folder.
    QTest::newRow("second updater for one client") << QStringList{"CLIENT"} << true << QStringList{exit, exit};
}

void tst_UpdaterStart::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, holdLock);
    QFETCH(QStringList, logged);

    // The program in a client folder of its own, started from elsewhere: the
    // log still lands in that folder.
    QTemporaryDir app;
    const QString updater = app.filePath(QStringLiteral("updater"));
    const QString client = app.filePath(QStringLiteral("kxclient"));
    // The program has to lie beside the client, since a client outside the updater's folder is
    // refused.
    QVERIFY(QFile::copy(QStringLiteral(KX_UPDATER_PROGRAM), updater));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), client));
    const QString json = QString::fromUtf8(R"({"url":"https://127.0.0.1:1/up.zip","appPath":"%1"})").arg(client);
    arguments.replaceInStrings(QStringLiteral("CLIENT"), json);

    QProcess running;
    // A running client lets the end of the test show that a refused start closes nothing.
    running.start(client, {QStringLiteral("600")});
    QVERIFY(running.waitForStarted());
    // Declared outside the if so that the lock is held until the program has ended.
    KXSingleInstance other;
    if (holdLock)
        QVERIFY(other.take(updaterLockKey(client), QStringLiteral("1")));

    QProcess program;
    program.setWorkingDirectory(m_dir.path());
    // Our own program: it keeps the sanitizers' options (their suppressions).
    program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    program.start(updater, arguments);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // A refused start also ends with exit code 0; only the log tells the reason.
    QCOMPARE(program.exitCode(), 0);
    QFile log(app.filePath(QStringLiteral("log/update.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    int from = 0;
    for (const QString &line : logged) {
        from = text.indexOf(line, from);
        QVERIFY2(from >= 0, qPrintable(text));
        // Steps past the match, so a text listed twice must occur twice: the lock row needs two
        // separate exit lines.
        ++from;
    }
    // Nothing was closed: the client still runs.
    QCOMPARE(running.state(), QProcess::Running);
    // QProcess complains when it is destroyed with its process still running, so the sleeping
    // client is ended here.
    running.kill();
    running.waitForFinished();
}

QTEST_GUILESS_MAIN(tst_UpdaterStart)
#include "tst_UpdaterStart.moc"
