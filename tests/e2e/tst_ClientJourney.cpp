#include "sandbox/KXSandbox.h"
#include "tests/e2e/KXDemoColleague.h"
#include "tests/fixtures/KXXvfbDisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// Generous bounds on waits, not measurements.
constexpr int kLoginWaitMs = 120000;
constexpr int kImWaitMs = 60000;
// Every step may wait 45 s before it is given up.
constexpr int kJourneyWaitMs = 900000;

// The journey's data, from the sandbox's demo data: a one-to-one
// conversation with 宁波顺达, a company among the contacts, the menu item
// of the tools window and the notice kinds the sandbox publishes.
const QString kChat = QStringLiteral("organ_0_6001_5120_20488_10231");
constexpr int kOrgan = 6001;
const QString kToolsMenu = QStringLiteral("5007");
const QString kNoticeTypes = QStringLiteral("100,200,300,500,600");

// Every step the journey must take, in its order.
const QStringList kSteps{QStringLiteral("messages"),     QStringLiteral("chat"),
                         QStringLiteral("room"),         QStringLiteral("choose-people"),
                         QStringLiteral("history"),      QStringLiteral("contacts"),
                         QStringLiteral("contact-details"), QStringLiteral("tools"),
                         QStringLiteral("mine"),         QStringLiteral("settings-menu"),
                         QStringLiteral("about"),        QStringLiteral("messages-again"),
                         QStringLiteral("notices-100"),  QStringLiteral("notices-200"),
                         QStringLiteral("notices-300"),  QStringLiteral("notices-500"),
                         QStringLiteral("notices-600"),  QStringLiteral("notice-details"),
                         QStringLiteral("capture")};

// Lines of the client's log that tell of a missing picture or resource.
const QRegularExpression kMissingResource(
        QStringLiteral(R"(QPixmap::|null pixmap|QImage::|Cannot open file ':|Could not create pixmap|QIcon::|libpng)"));

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// A new user's walk through the whole client: under Xvfb against the
// sandbox, the client logs in, a colleague writes into the demo room, and
// the client's journey probe (KXClientJourney) opens every page and window
// a user reaches from the main window. Each step's window is photographed
// into the build's screens folder and checked: shown within the screen, its
// web pages loaded (never the error view), no missing picture logged, the
// unread total matching the conversations' counts; the client stays alive
// throughout. The window thread's longest stall during the walk is printed.
class tst_ClientJourney : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void walksEveryWindow();

private:
    bool seen(const QString &line) { return probeLines().contains(line); }
    QStringList probeLines() const { return readLines(m_dir.filePath(QStringLiteral("probe.out"))); }
    QStringList journeyLines() const { return readLines(m_dir.filePath(QStringLiteral("journey.out"))); }
    QString writePicture();

    std::unique_ptr<KXXvfbDisplay> m_display;
    QTemporaryDir m_dir;
    KXSandbox m_sandbox;
    QProcess m_client;
};

void tst_ClientJourney::initTestCase()
{
    QVERIFY2(KXXvfbDisplay::isInstalled(), "Xvfb is missing (scripts/setup installs it)");
    m_display = std::make_unique<KXXvfbDisplay>();
    // The smallest screen the client is made for: every window must fit.
    QVERIFY(m_display->startForBrowser(QSize(1280, 720)));
    QVERIFY(m_dir.isValid());
    KXSandbox::Options options;
    options.appDir = m_dir.filePath(QStringLiteral("app"));
    QVERIFY2(m_sandbox.start(options), qPrintable(m_sandbox.errorString()));
    // The client starts the local page server from its folder, as the
    // installed client does; it serves the pages the sandbox installed there.
    QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/tev-server"),
                        options.appDir + QStringLiteral("/tev-server")));
    QDir screens(QStringLiteral(KX_SCREENS_DIR));
    QVERIFY(screens.mkpath(QStringLiteral(".")));
    for (const QString &old : screens.entryList({QStringLiteral("*.png")}, QDir::Files))
        screens.remove(old);
}

void tst_ClientJourney::cleanupTestCase()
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

QString tst_ClientJourney::writePicture()
{
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0xa0, 0xff));
    QPainter painter(&picture);
    painter.fillRect(40, 40, 160, 80, QColor(0xf7, 0xba, 0x2a));
    painter.end();
    const QString path = m_dir.filePath(QStringLiteral("sample.png"));
    return picture.save(path) ? path : QString();
}

void tst_ClientJourney::walksEveryWindow()
{
    const QString picture = writePicture();
    QVERIFY(!picture.isEmpty());
    QProcessEnvironment environment = m_sandbox.clientEnvironment(m_dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("KX_PROBE_OUT"), m_dir.filePath(QStringLiteral("probe.out")));
    environment.insert(QStringLiteral("KX_PROBE_ROOM"), KXSandbox::roomId());
    environment.insert(QStringLiteral("KX_JOURNEY_OUT"), m_dir.filePath(QStringLiteral("journey.out")));
    const QString go = m_dir.filePath(QStringLiteral("journey.go"));
    environment.insert(QStringLiteral("KX_JOURNEY_GO"), go);
    environment.insert(QStringLiteral("KX_JOURNEY_SCREENS"), QStringLiteral(KX_SCREENS_DIR));
    // Conversations are known by their rooms' addresses.
    const QString rooms = QStringLiteral("@muc.") + KXSandbox::domain();
    environment.insert(QStringLiteral("KX_JOURNEY_CHAT"), kChat + rooms);
    environment.insert(QStringLiteral("KX_JOURNEY_ROOM"), KXSandbox::roomId() + rooms);
    environment.insert(QStringLiteral("KX_JOURNEY_ORGAN"), QString::number(kOrgan));
    environment.insert(QStringLiteral("KX_JOURNEY_TOOLS"), kToolsMenu);
    environment.insert(QStringLiteral("KX_JOURNEY_NOTICES"), kNoticeTypes);
    environment.insert(QStringLiteral("KX_JOURNEY_PICTURE"), picture);
    m_client.setProcessEnvironment(environment);
    const QString log = m_dir.filePath(QStringLiteral("client.log"));
    m_client.setStandardOutputFile(log);
    m_client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_client.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kxclient_probe"), QStringList());
    QVERIFY2(m_client.waitForStarted(), qPrintable(m_client.errorString()));

    QTRY_VERIFY_WITH_TIMEOUT(seen(QStringLiteral("main-window")) || m_client.state() == QProcess::NotRunning,
                             kLoginWaitMs);
    QVERIFY2(seen(QStringLiteral("main-window")), qPrintable(probeLines().join(QLatin1Char('|'))));
    QTRY_VERIFY_WITH_TIMEOUT(seen(QStringLiteral("event 7")) || m_client.state() == QProcess::NotRunning, kImWaitMs);
    QVERIFY2(seen(QStringLiteral("event 7")), qPrintable(probeLines().join(QLatin1Char('|'))));

    // The colleague writes into the demo room before the walk: the message
    // page then counts a fresh unread message.
    KXDemoColleague colleague;
    QVERIFY(colleague.enterRoom(m_sandbox, kImWaitMs));
    const QString id = QStringLiteral("journey-1");
    colleague.write(id, QStringLiteral("样品收到了吗？"));
    QTRY_VERIFY_WITH_TIMEOUT(seen(QStringLiteral("message %1 %2").arg(KXDemoColleague::room(), id)), kImWaitMs);

    QFile goFile(go);
    QVERIFY(goFile.open(QIODevice::WriteOnly));
    goFile.close();
    QTRY_VERIFY_WITH_TIMEOUT(journeyLines().contains(QStringLiteral("journey-end"))
                                     || m_client.state() == QProcess::NotRunning,
                             kJourneyWaitMs);
    const QStringList lines = journeyLines();
    for (const QString &line : lines)
        qInfo().noquote() << line;
    QVERIFY2(m_client.state() == QProcess::Running, "the client ended during the journey");
    QVERIFY2(lines.contains(QStringLiteral("journey-end")), qPrintable(lines.join(QLatin1Char('\n'))));

    QStringList failures;
    for (const QString &step : kSteps) {
        const QString prefix = QStringLiteral("step %1 ").arg(step);
        const auto found = std::find_if(lines.cbegin(), lines.cend(),
                                        [&](const QString &line) { return line.startsWith(prefix); });
        if (found == lines.cend())
            failures << QStringLiteral("%1: not taken").arg(step);
        else if (!found->startsWith(prefix + QStringLiteral("ok ")))
            failures << found->mid(5);
    }
    for (const QString &line : readLines(log)) {
        if (kMissingResource.match(line).hasMatch())
            failures << QStringLiteral("client log: ") + line;
    }
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("stall-in ")))
            qInfo().noquote() << QStringLiteral("the stall grew to %1 ms in the step %2")
                                         .arg(line.section(QLatin1Char(' '), 2, 2), line.section(QLatin1Char(' '), 1, 1));
        if (line.startsWith(QLatin1String("journey-stall ")))
            qInfo().noquote() << QStringLiteral("longest window-thread stall across the journey: %1 ms (%2 ticks)")
                                         .arg(line.section(QLatin1Char(' '), 1, 1), line.section(QLatin1Char(' '), 2, 2));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_ClientJourney)
#include "tst_ClientJourney.moc"
