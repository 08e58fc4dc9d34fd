#include "sandbox/KXSandbox.h"
#include "tests/e2e/KXDemoColleague.h"
#include "tests/fixtures/KXXvfbDisplay.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

// Generous bounds on waits, not measurements: the JSON-API answers every
// call after kApiDelayMs while the client logs in.
constexpr int kApiDelayMs = 2000;
constexpr int kLoginWaitMs = 120000;
constexpr int kImWaitMs = 60000;

} // namespace

// The client as a person starts it: under Xvfb against the sandbox, it logs
// in by itself as the first demo user, reaches the main window, connects to
// the XMPP server and takes in a message the second demo user writes.
class tst_ClientEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void logsInAndReceives();

private:
    bool seen(const QString &line)
    {
        readLines();
        return m_lines.contains(line);
    }
    QString valueOf(const QString &name);
    void readLines();

    std::unique_ptr<KXXvfbDisplay> m_display;
    QTemporaryDir m_dir;
    KXSandbox m_sandbox;
    QProcess m_client;
    QStringList m_lines;
};

void tst_ClientEndToEnd::initTestCase()
{
    QVERIFY2(KXXvfbDisplay::isInstalled(), "Xvfb is missing (scripts/setup installs it)");
    m_display = std::make_unique<KXXvfbDisplay>();
    QVERIFY(m_display->startForBrowser());
    QVERIFY(m_dir.isValid());
    KXSandbox::Options options;
    options.appDir = m_dir.filePath(QStringLiteral("app"));
    options.apiDelayMs = kApiDelayMs;
    QVERIFY2(m_sandbox.start(options), qPrintable(m_sandbox.errorString()));
}

void tst_ClientEndToEnd::cleanupTestCase()
{
    if (m_client.state() != QProcess::NotRunning) {
        m_client.terminate();
        if (!m_client.waitForFinished(10000)) {
            m_client.kill();
            m_client.waitForFinished(5000);
        }
    }
    m_sandbox.stop();
    m_display.reset();
}

void tst_ClientEndToEnd::readLines()
{
    QFile file(m_dir.filePath(QStringLiteral("probe.out")));
    if (file.open(QIODevice::ReadOnly))
        m_lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString tst_ClientEndToEnd::valueOf(const QString &name)
{
    readLines();
    for (const QString &line : m_lines) {
        if (line.startsWith(name + QLatin1Char(' ')))
            return line.mid(name.size() + 1);
    }
    return QString();
}

void tst_ClientEndToEnd::logsInAndReceives()
{
    // A home of its own: the client's key file, fonts and runtime folder
    // stay out of the user's.
    QProcessEnvironment environment = m_sandbox.clientEnvironment(m_dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("KX_PROBE_OUT"), m_dir.filePath(QStringLiteral("probe.out")));
    m_client.setProcessEnvironment(environment);
    // The client's log (on stdout) stays in the test's folder.
    m_client.setStandardOutputFile(m_dir.filePath(QStringLiteral("client.log")));
    m_client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_client.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kxclient_probe"), QStringList());
    QVERIFY2(m_client.waitForStarted(), qPrintable(m_client.errorString()));

    // The remembered account logs in by itself and the main window opens.
    QTRY_VERIFY_WITH_TIMEOUT(seen(QStringLiteral("event 1")) || seen(QStringLiteral("event 2"))
                                 || m_client.state() == QProcess::NotRunning,
                             kLoginWaitMs);
    QVERIFY2(seen(QStringLiteral("event 1")), qPrintable(m_lines.join(QLatin1Char('|'))));
    QTRY_VERIFY_WITH_TIMEOUT(seen(QStringLiteral("main-window")) || m_client.state() == QProcess::NotRunning,
                             kLoginWaitMs);
    QVERIFY2(seen(QStringLiteral("main-window")), qPrintable(m_lines.join(QLatin1Char('|'))));
    // The probe watches a few seconds past the window's showing.
    QTRY_VERIFY_WITH_TIMEOUT(!valueOf(QStringLiteral("ticks")).isEmpty(), kLoginWaitMs);
    // Reported, not judged: the longest the window thread went without
    // its event loop from start until the main window had settled, every
    // back-end call taking kApiDelayMs; the browser engine's one-time start
    // apart, and the longest stalls with what was shown around them.
    const QStringList engine = valueOf(QStringLiteral("engine-start")).split(QLatin1Char(' '));
    qInfo().noquote() << QStringLiteral("longest window-thread stall while logging in: %1 ms (%2 ticks of 10 ms), "
                                        "ending %3 ms after start; login at %4 ms, main window at %5 ms")
                             .arg(valueOf(QStringLiteral("stall")), valueOf(QStringLiteral("ticks")),
                                  valueOf(QStringLiteral("stall-end")), valueOf(QStringLiteral("login-at")),
                                  valueOf(QStringLiteral("window-at")));
    qInfo().noquote() << QStringLiteral("browser engine start: %1 ms from %2 ms; longest stall apart from it: %3 ms")
                             .arg(engine.value(1), engine.value(0), valueOf(QStringLiteral("stall-apart")));
    for (const QString &line : qAsConst(m_lines)) {
        if (line.startsWith(QLatin1String("gap "))) {
            const QStringList gap = line.split(QLatin1Char(' '));
            qInfo().noquote() << QStringLiteral("stall from %1 ms: %2 ms, %3 ms apart from the engine's start, "
                                                "the window thread running for %4 ms of it")
                                     .arg(gap.value(1), gap.value(2), gap.value(3), gap.value(4));
        } else if (line.startsWith(QLatin1String("shown "))) {
            qInfo().noquote() << line;
        }
    }
    QVERIFY(m_sandbox.setApiDelay(0));

    // The IM account connects (it enters no room); a message the second
    // demo user writes into the demo room reaches the client's context, as
    // the room hands it to a member who is not inside.
    QTRY_VERIFY_WITH_TIMEOUT(seen(QStringLiteral("event 7")), kImWaitMs);
    KXDemoColleague colleague;
    QVERIFY(colleague.enterRoom(m_sandbox, kImWaitMs));

    // A text message as the client itself writes one.
    const QString id = QStringLiteral("e2e-1");
    colleague.write(id, QStringLiteral("到货了吗？"));
    const QString expected = QStringLiteral("message %1 %2").arg(KXDemoColleague::room(), id);
    QTRY_VERIFY2_WITH_TIMEOUT(seen(expected), qPrintable(m_lines.join(QLatin1Char('|'))), kImWaitMs);
    // In a sanitizer build a report halts the client: it is still there.
    QCOMPARE(m_client.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_ClientEndToEnd)
#include "tst_ClientEndToEnd.moc"
