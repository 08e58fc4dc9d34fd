#include "sandbox/KXSandbox.h"
#include "sandbox/KXSandboxPictures.h"
#include "tests/e2e/KXDemoColleague.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXXvfbDisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>

#include <signal.h>

namespace {

// Generous bounds on waits, not measurements.
constexpr int kLoginWaitMs = 120000;
constexpr int kImWaitMs = 60000;
constexpr int kQuitWaitMs = 60000;
// Every step may wait 45 s before it is given up.
constexpr int kJourneyWaitMs = 900000;

// The journey's data, from the sandbox's demo data: a one-to-one
// conversation with 宁波顺达, a company among the contacts, the menu items
// of the tools window (and 订单, which opens it too), the notice kinds the
// sandbox publishes, a demo person who is not in the demo room yet.
const QString kChat = QStringLiteral("organ_0_6001_5120_20488_10231");
constexpr int kOrgan = 6001;
const QString kToolsMenu = QStringLiteral("5007");
const QString kOrdersMenu = QStringLiteral("5009");
const QString kNoticeTypes = QStringLiteral("100,200,300,500,600");
const QString kNewMember = QStringLiteral("u45210:赵磊");
// What the colleague writes into the room, and a word of it to search for.
const QString kColleagueText = QStringLiteral("样品收到了吗？");
const QString kSearchWord = QStringLiteral("样品");
// Written into the room after leaving it: it must never arrive.
const QString kLeftRoomText = QStringLiteral("退群之后这句不该送达");
// Written by the colleague into the room left and the room made, once
// after the leave and once after the sandbox's restart: only what goes into
// the made room reaches the client.
const QString kAfterLeaveText = QStringLiteral("群里的报价单已更新");
const QString kWrittenText = QStringLiteral("新到的样品请查收");
// The person a room made in the one-to-one chat takes besides its two.
const QString kRoomMember = QStringLiteral("u45210");
// The user writes to 小李 (the colleague) in the one-to-one chat, and 小李
// writes back: in the first start, and again after the restart.
const QStringList kPairTexts{QStringLiteral("小李，前刹车片明天能发货吗？"), QStringLiteral("小李，发票和货一起寄吧")};
const QStringList kPairReplies{QStringLiteral("能，明天上午发货"), QStringLiteral("好的，发票随货寄出")};
// The one-to-one with 陈刚 that the walk first opens after the restart, with
// the JSON-API stopped: the store holds its newest line from the sandbox's
// first start; its history, as the sandbox answers it, two earlier lines
// before that one (KXSandboxData::historyReply).
const QString kStoppedChat = QStringLiteral("organ_0_7300_5120_31877_10231");
const QStringList kStoppedStored{QStringLiteral("u31877_demo_") + kStoppedChat};
const QStringList kStoppedRead{QStringLiteral("u31877_hist1_") + kStoppedChat,
                               QStringLiteral("u10231_hist2_") + kStoppedChat, kStoppedStored.first()};

// The steps of the first start, up to the quit, and of the next start.
const QStringList kStepsBefore{QStringLiteral("messages"), QStringLiteral("one-to-one"), QStringLiteral("pin"),
                               QStringLiteral("before-restart"), QStringLiteral("quit")};
const QStringList kStepsAfter{
        QStringLiteral("messages"),       QStringLiteral("after-restart"),   QStringLiteral("one-to-one-after-restart"),
        QStringLiteral("history-api-stopped"), QStringLiteral("history-reloaded"),
        QStringLiteral("chat"),
        QStringLiteral("room"),           QStringLiteral("choose-people"),   QStringLiteral("add-member"),
        QStringLiteral("history"),        QStringLiteral("history-search"),  QStringLiteral("contacts"),
        QStringLiteral("contact-details"), QStringLiteral("tools"),          QStringLiteral("tools-reopen"),
        QStringLiteral("mine"),           QStringLiteral("settings-menu"),   QStringLiteral("about"),
        QStringLiteral("messages-again"), QStringLiteral("notices-100"),     QStringLiteral("notices-200"),
        QStringLiteral("notices-300"),    QStringLiteral("notices-500"),     QStringLiteral("notices-600"),
        QStringLiteral("announcement"),   QStringLiteral("announcement-read"),
        QStringLiteral("notice-details"), QStringLiteral("capture"),         QStringLiteral("open-sent-file"),
        QStringLiteral("make-room"),      QStringLiteral("leave-room"),      QStringLiteral("send-after-leave"),
        QStringLiteral("written-after-leave"), QStringLiteral("before-sandbox-restart")};
// The steps of the third start, over the restarted sandbox.
const QStringList kStepsAfterSandboxRestart{QStringLiteral("messages"),      QStringLiteral("after-sandbox-restart"),
                                            QStringLiteral("rooms-written"), QStringLiteral("written-room"),
                                            QStringLiteral("room-kept"),     QStringLiteral("join-offered")};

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

// "<step>: not taken" or the step's failure line for each step not ok.
QStringList stepFailures(const QStringList &lines, const QStringList &steps)
{
    QStringList failures;
    for (const QString &step : steps) {
        const QString prefix = QStringLiteral("step %1 ").arg(step);
        const auto found = std::find_if(lines.cbegin(), lines.cend(),
                                        [&](const QString &line) { return line.startsWith(prefix); });
        if (found == lines.cend())
            failures << QStringLiteral("%1: not taken").arg(step);
        else if (!found->startsWith(prefix + QStringLiteral("ok ")))
            failures << found->mid(5);
    }
    return failures;
}

void printStalls(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("stall-in ")))
            qInfo().noquote() << QStringLiteral("the stall grew to %1 ms in the step %2")
                                         .arg(line.section(QLatin1Char(' '), 2, 2), line.section(QLatin1Char(' '), 1, 1));
        if (line.startsWith(QLatin1String("journey-stall ")))
            qInfo().noquote() << QStringLiteral("longest window-thread stall across the journey: %1 ms (%2 ticks)")
                                         .arg(line.section(QLatin1Char(' '), 1, 1), line.section(QLatin1Char(' '), 2, 2));
    }
}

} // namespace

// A new user's walk through the whole client: under Xvfb against the
// sandbox, the client logs in, a colleague writes into the demo room, and
// the client's journey probe (KXClientJourney) opens every page and window
// a user reaches from the main window. Each step's window is photographed
// into the build's screens folder and checked: shown within the screen, its
// web pages loaded (never the error view, never blank), no missing picture
// logged, the unread total matching the conversations' counts; the client
// stays alive throughout. The walk is made in two starts of the client over
// the same home and store: the first writes to 小李 in the one-to-one chat
// (he gets the line and writes back, the chat shows his line: both ways
// again after the restart), pins a conversation, notes what the client
// shows and quits; the second finds it all the same and walks on,
// ending in the demo room left. The window thread's longest stall during the
// walk is printed. The test functions run in their order, each on what the
// one before left. Then the sandbox is restarted over the same folder and
// the client started a third time: what the walk changed there (the room
// made, the room left, the conversations read) is as the walk left it.
class tst_ClientJourney : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void quitsAfterThePin();
    void walksEveryWindowAfterARestart();
    void leftRoomStaysLeft();
    void noFileHoldsTheSessionToken();
    void keepsTheStoryOverASandboxRestart();

private:
    QString out(const QString &name, int run) const
    {
        return m_dir.filePath(QStringLiteral("%1-%2.out").arg(name).arg(run));
    }
    bool seen(int run, const QString &line) const
    {
        return readLines(out(QStringLiteral("probe"), run)).contains(line);
    }
    QStringList journeyLines(int run) const { return readLines(out(QStringLiteral("journey"), run)); }
    bool stepTaken(int run, const QString &step) const
    {
        const QStringList lines = journeyLines(run);
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&](const QString &line) { return line.startsWith(QStringLiteral("step %1 ").arg(step)); });
    }
    QString clientLog(int run) const { return m_dir.filePath(QStringLiteral("client-%1.log").arg(run)); }
    QString keptFile() const { return m_dir.filePath(QStringLiteral("before-sandbox-restart.txt")); }
    // The one room line make-room added there ("room <session> <members>
    // <title>"); empty unless there is exactly one.
    QString madeRoomLine() const
    {
        const QStringList rooms = readLines(keptFile()).filter(QRegularExpression(QStringLiteral("^room ")));
        return rooms.size() == 1 ? rooms.first() : QString();
    }
    // The walk after the restart stops the JSON-API for a while (kill
    // -STOP) and lets it go on again; a client that ended in between would
    // leave it stopped, and neither the checks after the walk nor the
    // sandbox's stop could reach it.
    void resumeApi();
    QString writePicture();
    QString writeFile();
    QProcessEnvironment environment(int run, const QString &part, int firstPicture) const;
    // Starts the client and waits until it is logged in and its IM account
    // is connected; false with the reason.
    bool startClient(int run, const QString &part, int firstPicture, QString *why);
    void startWalk(int run);
    // Once the walk took the step, the colleague enters the demo room
    // (left by then) and the made room and writes the text into each, in
    // that order.
    void writeIntoRooms(KXDemoColleague &colleague, int run, const QString &step, const QString &text);
    // While the walk waits in the step, the colleague (the chat's peer) gets
    // the user's line of the run in their one-to-one room, the room handing
    // it to him outside or he inside, enters the room and writes back.
    void answerInChat(int run, const QString &step);
    QStringList missingResources(int run) const;

    std::unique_ptr<KXXvfbDisplay> m_display;
    QTemporaryDir m_dir;
    KXSandbox::Options m_options;
    KXSandbox m_sandbox;
    KXDemoColleague m_colleague;
    QProcess m_client;
    QString m_picture;
    QString m_file;
    bool m_restarted = false;
    bool m_walked = false;
};

void tst_ClientJourney::initTestCase()
{
    QVERIFY2(KXXvfbDisplay::isInstalled(), "Xvfb is missing (scripts/setup installs it)");
    QVERIFY2(KXSandboxPictures::canLetter(), "the sandbox would draw its logos without their letters");
    m_display = std::make_unique<KXXvfbDisplay>();
    // The smallest screen the client is made for: every window must fit.
    QVERIFY(m_display->startForBrowser(QSize(1280, 720)));
    QVERIFY(m_dir.isValid());
    KXSandbox::Options &options = m_options;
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
    resumeApi();
    m_sandbox.stop();
    m_display.reset();
}

void tst_ClientJourney::resumeApi()
{
    if (const qint64 api = m_sandbox.api() ? m_sandbox.api()->pid() : 0; api > 0)
        ::kill(pid_t(api), SIGCONT);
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

// A document of the user's, outside the client's folders, as one chosen
// with the file button.
QString tst_ClientJourney::writeFile()
{
    const QString path = m_dir.filePath(QStringLiteral("quote-sheet.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QStringLiteral("报价单 QUO20261210004：前刹车片 2 件\n").toUtf8());
    return path;
}

QProcessEnvironment tst_ClientJourney::environment(int run, const QString &part, int firstPicture) const
{
    // With the sanitizers' options of this test (see clientEnvironment), so
    // that the client's exit code tells of its own faults.
    QProcessEnvironment environment = m_sandbox.clientEnvironment(m_dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("KX_PROBE_OUT"), out(QStringLiteral("probe"), run));
    environment.insert(QStringLiteral("KX_JOURNEY_OUT"), out(QStringLiteral("journey"), run));
    environment.insert(QStringLiteral("KX_JOURNEY_GO"), out(QStringLiteral("go"), run));
    environment.insert(QStringLiteral("KX_JOURNEY_SCREENS"), QStringLiteral(KX_SCREENS_DIR));
    environment.insert(QStringLiteral("KX_JOURNEY_FIRST_PICTURE"), QString::number(firstPicture));
    environment.insert(QStringLiteral("KX_JOURNEY_PART"), part);
    environment.insert(QStringLiteral("KX_JOURNEY_REMEMBERED"), m_dir.filePath(QStringLiteral("before-restart.txt")));
    // Conversations are known by their rooms' addresses.
    const QString rooms = QStringLiteral("@muc.") + KXSandbox::domain();
    environment.insert(QStringLiteral("KX_JOURNEY_CHAT"), kChat + rooms);
    environment.insert(QStringLiteral("KX_JOURNEY_ROOM"), KXSandbox::roomId() + rooms);
    environment.insert(QStringLiteral("KX_JOURNEY_ORGAN"), QString::number(kOrgan));
    environment.insert(QStringLiteral("KX_JOURNEY_TOOLS"), kToolsMenu);
    environment.insert(QStringLiteral("KX_JOURNEY_REOPEN"), kOrdersMenu);
    environment.insert(QStringLiteral("KX_JOURNEY_NOTICES"), kNoticeTypes);
    environment.insert(QStringLiteral("KX_JOURNEY_PICTURE"), m_picture);
    environment.insert(QStringLiteral("KX_JOURNEY_FILE"), m_file);
    environment.insert(QStringLiteral("KX_JOURNEY_SEARCH"), kSearchWord);
    environment.insert(QStringLiteral("KX_JOURNEY_MEMBER"), kNewMember);
    environment.insert(QStringLiteral("KX_JOURNEY_LEFT_TEXT"), kLeftRoomText);
    environment.insert(QStringLiteral("KX_JOURNEY_KEPT"), keptFile());
    environment.insert(QStringLiteral("KX_JOURNEY_ROOM_MEMBER"), kRoomMember);
    environment.insert(QStringLiteral("KX_JOURNEY_WRITTEN_TEXT"), run == 2 ? kAfterLeaveText : kWrittenText);
    if (run == 2) {
        environment.insert(QStringLiteral("KX_JOURNEY_API_PID"), QString::number(m_sandbox.api()->pid()));
        environment.insert(QStringLiteral("KX_JOURNEY_STOPPED_CHAT"), kStoppedChat + rooms);
        environment.insert(QStringLiteral("KX_JOURNEY_STOPPED_STORED"), kStoppedStored.join(QLatin1Char(',')));
        environment.insert(QStringLiteral("KX_JOURNEY_STOPPED_READ"), kStoppedRead.join(QLatin1Char(',')));
    }
    if (run <= kPairTexts.size()) {
        environment.insert(QStringLiteral("KX_JOURNEY_PAIR_TEXT"), kPairTexts.at(run - 1));
        environment.insert(QStringLiteral("KX_JOURNEY_PAIR_REPLY"), kPairReplies.at(run - 1));
        if (run > 1)
            environment.insert(QStringLiteral("KX_JOURNEY_PAIR_EARLIER"),
                               kPairTexts.at(run - 2) + QLatin1Char('\n') + kPairReplies.at(run - 2));
    }
    return environment;
}

bool tst_ClientJourney::startClient(int run, const QString &part, int firstPicture, QString *why)
{
    m_client.setProcessEnvironment(environment(run, part, firstPicture));
    m_client.setStandardOutputFile(clientLog(run));
    m_client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_client.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kxclient_probe"), QStringList());
    if (!m_client.waitForStarted()) {
        *why = m_client.errorString();
        return false;
    }
    const auto ended = [this] { return m_client.state() == QProcess::NotRunning; };
    for (const auto &[line, waitMs] : {std::pair<QString, int>(QStringLiteral("main-window"), kLoginWaitMs),
                                       std::pair<QString, int>(QStringLiteral("event 7"), kImWaitMs)}) {
        if (!QTest::qWaitFor([&] { return seen(run, line) || ended(); }, waitMs) || !seen(run, line)) {
            *why = QStringLiteral("no \"%1\" from the client: ").arg(line)
                   + readLines(out(QStringLiteral("probe"), run)).join(QLatin1Char('|'));
            return false;
        }
    }
    return true;
}

void tst_ClientJourney::startWalk(int run)
{
    QFile go(out(QStringLiteral("go"), run));
    if (go.open(QIODevice::WriteOnly))
        go.close();
}

void tst_ClientJourney::writeIntoRooms(KXDemoColleague &colleague, int run, const QString &step, const QString &text)
{
    QTRY_VERIFY_WITH_TIMEOUT(stepTaken(run, step) || m_client.state() == QProcess::NotRunning, kJourneyWaitMs);
    const QString room = madeRoomLine();
    QVERIFY2(!room.isEmpty(), qPrintable(readLines(keptFile()).join(QLatin1Char('\n'))));
    const QString madeRoom = room.section(QLatin1Char(' '), 1, 1);
    QVERIFY(colleague.enterRooms({KXDemoColleague::room(), madeRoom}, kImWaitMs));
    colleague.write(QStringLiteral("written-left-%1").arg(run), text);
    colleague.write(QStringLiteral("written-made-%1").arg(run), text, madeRoom);
}

void tst_ClientJourney::answerInChat(int run, const QString &step)
{
    const QString chat = kChat + QStringLiteral("@muc.") + KXSandbox::domain();
    const QString text = kPairTexts.at(run - 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_colleague.heard(text, chat) || stepTaken(run, step)
                                     || m_client.state() == QProcess::NotRunning,
                             kJourneyWaitMs);
    const QStringList lines = journeyLines(run).filter(QStringLiteral("step %1 ").arg(step));
    QVERIFY2(m_colleague.heard(text, chat),
             qPrintable(QStringLiteral("小李 never got \"%1\" in the one-to-one room; the client: %2")
                                .arg(text, lines.join(QLatin1Char(' ')))));
    QVERIFY(m_colleague.enterRooms({chat}, kImWaitMs));
    m_colleague.write(QStringLiteral("pair-reply-%1").arg(run), kPairReplies.at(run - 1), chat);
}

QStringList tst_ClientJourney::missingResources(int run) const
{
    QStringList failures;
    for (const QString &line : readLines(clientLog(run))) {
        if (kMissingResource.match(line).hasMatch())
            failures << QStringLiteral("client log: ") + line;
    }
    return failures;
}

void tst_ClientJourney::quitsAfterThePin()
{
    m_picture = writePicture();
    m_file = writeFile();
    QVERIFY(!m_picture.isEmpty() && !m_file.isEmpty());
    QString why;
    QVERIFY2(startClient(1, QStringLiteral("before-restart"), 1, &why), qPrintable(why));

    // The colleague writes into the demo room before the walk: the message
    // page then counts a fresh unread message.
    QVERIFY(m_colleague.enterRoom(m_sandbox, kImWaitMs));
    const QString id = QStringLiteral("journey-1");
    m_colleague.write(id, kColleagueText);
    QTRY_VERIFY_WITH_TIMEOUT(seen(1, QStringLiteral("message %1 %2").arg(KXDemoColleague::room(), id)), kImWaitMs);

    startWalk(1);
    answerInChat(1, QStringLiteral("one-to-one"));
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(stepTaken(1, QStringLiteral("quit")) || m_client.state() == QProcess::NotRunning,
                             kJourneyWaitMs);
    const bool ended = m_client.waitForFinished(kQuitWaitMs);
    const QStringList lines = journeyLines(1);
    for (const QString &line : lines)
        qInfo().noquote() << line;
    if (!ended) {
        m_client.kill();
        m_client.waitForFinished(5000);
    }
    QStringList failures = stepFailures(lines, kStepsBefore) + missingResources(1);
    if (!ended)
        failures << QStringLiteral("the client did not end after the quit");
    else if (m_client.exitStatus() != QProcess::NormalExit || m_client.exitCode() != 0)
        failures << QStringLiteral("the client ended with status %1, code %2")
                            .arg(int(m_client.exitStatus()))
                            .arg(m_client.exitCode());
    m_restarted = ended;
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void tst_ClientJourney::walksEveryWindowAfterARestart()
{
    if (!m_restarted)
        QSKIP("the first start of the client did not end");
    const auto resume = qScopeGuard([this] { resumeApi(); });
    QString why;
    QVERIFY2(startClient(2, QStringLiteral("after-restart"), 1 + int(kStepsBefore.size()), &why), qPrintable(why));
    startWalk(2);
    answerInChat(2, QStringLiteral("one-to-one-after-restart"));
    if (QTest::currentTestFailed())
        return;
    // The colleague writes into the room the client left in the walk (it
    // stays a member there only if the leave did not reach the server) and
    // into the room it made.
    writeIntoRooms(m_colleague, 2, QStringLiteral("send-after-leave"), kAfterLeaveText);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(journeyLines(2).contains(QStringLiteral("journey-end"))
                                     || m_client.state() == QProcess::NotRunning,
                             kJourneyWaitMs);
    const QStringList lines = journeyLines(2);
    for (const QString &line : lines)
        qInfo().noquote() << line;
    QVERIFY2(m_client.state() == QProcess::Running, "the client ended during the journey");
    QVERIFY2(lines.contains(QStringLiteral("journey-end")), qPrintable(lines.join(QLatin1Char('\n'))));
    m_walked = true;
    printStalls(lines);
    const QStringList failures = stepFailures(lines, kStepsAfter) + missingResources(2);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// What the colleague in the room saw of the client after it left: it did
// not come in again, and the text written afterwards never arrived.
void tst_ClientJourney::leftRoomStaysLeft()
{
    if (!m_walked)
        QSKIP("the walk did not end");
    // The room's word on the client's leave may still be on its way.
    QTRY_VERIFY2_WITH_TIMEOUT(m_colleague.othersInRoom().isEmpty(),
                              qPrintable(QStringLiteral("still in the room: ")
                                         + m_colleague.othersInRoom().join(QLatin1Char(' '))),
                              kImWaitMs);
    QVERIFY2(!m_colleague.heard(kLeftRoomText), "the text written after leaving reached the room");
}

// The session token the sandbox issued at the login (the client sends it in
// every request's envelope) is in no file the client wrote: its home with
// the XDG folders it uses, and its application folder.
void tst_ClientJourney::noFileHoldsTheSessionToken()
{
    const QRegularExpression tokenField(QStringLiteral("\"accessToken\"\\s*:\\s*\"([^\"]+)\""));
    QString token;
    for (const KXJsonApiFake::Request &request : m_sandbox.api()->requests()) {
        const QRegularExpressionMatch match = tokenField.match(request.body);
        if (match.hasMatch() && !match.captured(1).isEmpty())
            token = match.captured(1);
    }
    QVERIFY2(!token.isEmpty(), "no request of the client carried a session token");

    QStringList roots{m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("app"))};
    const QProcessEnvironment client = environment(2, QString(), 1);
    for (const QString &name : client.keys()) {
        if (name.startsWith(QLatin1String("XDG_")) && name.endsWith(QLatin1String("_HOME")))
            roots << client.value(name);
    }
    roots << client.value(QStringLiteral("XDG_RUNTIME_DIR"));
    QStringList holding;
    int files = 0;
    for (const QString &root : roots) {
        if (root.isEmpty() || !QFileInfo(root).isDir())
            continue;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (it.fileInfo().isSymLink() || !file.open(QIODevice::ReadOnly))
                continue;
            ++files;
            if (file.readAll().contains(token.toUtf8()))
                holding << file.fileName();
        }
    }
    holding.removeDuplicates();
    QVERIFY2(files > 0, "no file found under the client's folders");
    QVERIFY2(holding.isEmpty(),
             qPrintable(QStringLiteral("the session token is in: ") + holding.join(QLatin1String(", "))));
}

// The sandbox stops and starts again over its folder; the client, ended
// where the walk left it, starts a third time and finds the story as the
// walk left it: every conversation's unread count as it was (none given
// again), the made room with its name and members, the left room still
// left. The sandbox answers the made room as it keeps it. What the colleague
// then writes into the made room reaches the client, which has entered no
// room, as an unread message; nothing written into the left room does.
void tst_ClientJourney::keepsTheStoryOverASandboxRestart()
{
    if (!m_walked)
        QSKIP("the walk did not end");
    m_client.terminate();
    QVERIFY(m_client.waitForFinished(kQuitWaitMs));
    m_sandbox.stop();
    QVERIFY2(m_sandbox.start(m_options), qPrintable(m_sandbox.errorString()));
    QVERIFY(!m_sandbox.firstStart());

    const QString room = madeRoomLine();
    QVERIFY2(!room.isEmpty(), qPrintable(readLines(keptFile()).join(QLatin1Char('\n'))));
    const QString madeRoom = room.section(QLatin1Char(' '), 1, 1);
    QString why;
    const int firstPicture = 1 + int(kStepsBefore.size() + kStepsAfter.size());
    QVERIFY2(startClient(3, QStringLiteral("after-sandbox-restart"), firstPicture, &why), qPrintable(why));
    startWalk(3);
    // Once the client showed what it kept, the colleague, back at the
    // restarted server, writes into the rooms; the client has entered none.
    KXDemoColleague colleague;
    QVERIFY(colleague.logIn(m_sandbox));
    writeIntoRooms(colleague, 3, QStringLiteral("after-sandbox-restart"), kWrittenText);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(journeyLines(3).contains(QStringLiteral("journey-end"))
                                     || m_client.state() == QProcess::NotRunning,
                             kJourneyWaitMs);
    const QStringList lines = journeyLines(3);
    for (const QString &line : lines)
        qInfo().noquote() << line;
    QVERIFY2(lines.contains(QStringLiteral("journey-end")), qPrintable(lines.join(QLatin1Char('\n'))));
    const QStringList failures = stepFailures(lines, kStepsAfterSandboxRestart) + missingResources(3);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    // What reached the client outside the made room took it in; nothing of
    // the walk enters a room otherwise.
    QTRY_VERIFY_WITH_TIMEOUT(!colleague.othersInRoom(madeRoom).isEmpty(), kImWaitMs);

    // The room as the client showed it before the restart: the sandbox was
    // asked for it and answered from what it kept.
    const QString id = room.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('@'), 0, 0);
    const QJsonObject kept = m_sandbox.api()->keptRooms().value(id).toObject();
    QCOMPARE(kept.value(QStringLiteral("info")).toObject().value(QStringLiteral("title")).toString(),
             room.section(QLatin1Char(' '), 3));
    QStringList members;
    for (const QJsonValue &member : kept.value(QStringLiteral("members")).toArray())
        members << member.toString();
    members.sort();
    QCOMPARE(members.join(QLatin1Char(',')), room.section(QLatin1Char(' '), 2, 2));
    const QList<KXJsonApiFake::Request> asked = m_sandbox.api()->requests(QStringLiteral("/trv2/rms002"));
    QVERIFY(std::any_of(asked.cbegin(), asked.cend(),
                        [&id](const KXJsonApiFake::Request &request) { return request.body.contains(id); }));
    // The demo room does not list the user who left it.
    const QJsonArray demoMembers =
            m_sandbox.api()->keptRooms().value(KXSandbox::roomId()).toObject().value(QStringLiteral("members")).toArray();
    QVERIFY(!demoMembers.isEmpty());
    QVERIFY(!demoMembers.contains(KXSandbox::demoUsers().first().imUser));
}

// A GUI application (on the offscreen platform the tests run under): the
// sandbox letters its logos in this process, and letters need the fonts Qt
// gives only to one. The pictures then show what a user meets.
QTEST_MAIN(tst_ClientJourney)
#include "tst_ClientJourney.moc"
