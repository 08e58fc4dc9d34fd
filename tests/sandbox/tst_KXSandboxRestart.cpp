#include "tests/sandbox/KXSandboxTestRig.h"

#include "business/stores/MessageDB.h"
#include "platform/core/KXAppPaths.h"
#include "sandbox/KXSandboxData.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <signal.h>

class tst_KXSandboxRestart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void restartKeeps_data();
    void restartKeeps();
    void programStopsOnSignal_data();
    void programStopsOnSignal();

private:
    // A sandbox of its own, changed as a client changes it and started
    // again over the same folder; empty, or why it could not be.
    QString restartAfterChanges();

    struct Later
    {
        QTemporaryDir dir;
        KXSandbox::Options options;
        KXSandbox sandbox;
        QDateTime firstStory;
        QByteArray avatar;
    };
    std::unique_ptr<Later> m_later;

    QTemporaryDir m_appDir;
};

namespace {

const QString kMadeRoom = QStringLiteral("tev_1_keptacrossruns");
const QString kReadConversation = QStringLiteral("organ_0_7300_5120_31877_10231");
// Ids a client may post that can be no XMPP address, nor be written into a
// stanza as they are: a room of such an id, and a member of one in a room
// that is otherwise ordinary.
const QString kOddRoom = QStringLiteral("tev_1_odd<&'\"room");
const QString kOddMember = QStringLiteral("u'<&\"x");
const QString kOddMemberRoom = QStringLiteral("tev_1_oddmember");
// A title as a client may post it, with control characters XML cannot carry
// (escaped or not) between the ones it can.
const QString kControlTitleRoom = QStringLiteral("tev_1_controltitle");
const QString kControlTitle = QStringLiteral("控制\u0001字符\u001b的群");

// One operation of the sandbox's JSON-API as the client posts it; the
// reply's "result", or an object with "failed" when there was no answer.
QJsonObject callApi(const KXSandbox &sandbox, const QString &operation, const QJsonObject &param)
{
    QByteArray reply;
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("param"), param}}).toJson(QJsonDocument::Compact);
    if (!KXTestEnv::controlRequest(quint16(QUrl(sandbox.apiUrl()).port()), "POST",
                                   QStringLiteral("/trv2/") + operation, body, &reply))
        return QJsonObject{{QStringLiteral("failed"), operation}};
    return QJsonDocument::fromJson(reply).object().value(QStringLiteral("result")).toObject();
}

// "title:member,member(owner)" of a room as the room details answer it.
QString roomAsAnswered(const KXSandbox &sandbox, const QString &room)
{
    const QJsonObject detail = callApi(sandbox, QStringLiteral("rms002"),
                                       {{QStringLiteral("roomId"), room + QStringLiteral("@muc.") + KXSandbox::domain()}});
    QStringList members;
    for (const QJsonValue &value : detail.value(QStringLiteral("list")).toArray()) {
        const QJsonObject member = value.toObject();
        members << member.value(QStringLiteral("buId")).toString()
                           + (member.value(QStringLiteral("isDomains")).toInt() != 0 ? QStringLiteral("(owner)") : QString());
    }
    members.sort();
    return detail.value(QStringLiteral("info")).toObject().value(QStringLiteral("title")).toString() + QLatin1Char(':')
           + members.join(QLatin1Char(','));
}

// The unread count the store holds of a conversation of the demo user in
// appDir; -1 when it has none.
int storedUnread(const QString &appDir, const QString &room)
{
    const QString previous = KXAppPaths::appDir();
    KXAppPaths::setAppDir(appDir);
    int unread = -1;
    {
        MessageDB messages(QStringLiteral("5120"), KXSandbox::demoUsers().first().imUser);
        for (const KXSession &session : messages.loadSessions()) {
            if (session.getID() == room + QStringLiteral("@muc.") + KXSandbox::domain())
                unread = int(session.getInc());
        }
    }
    KXAppPaths::setAppDir(previous);
    return unread;
}

// As the client marks a conversation read.
bool markRead(const QString &appDir, const QString &room)
{
    const QString previous = KXAppPaths::appDir();
    KXAppPaths::setAppDir(appDir);
    bool saved = false;
    {
        MessageDB messages(QStringLiteral("5120"), KXSandbox::demoUsers().first().imUser);
        for (KXSession session : messages.loadSessions()) {
            if (session.getID() == room + QStringLiteral("@muc.") + KXSandbox::domain()) {
                session.setInc(0);
                saved = messages.saveSession(session);
            }
        }
    }
    KXAppPaths::setAppDir(previous);
    return saved;
}

} // namespace

void tst_KXSandboxRestart::initTestCase()
{
    KXTestEnv::useAppDir(m_appDir.path());
}

void tst_KXSandboxRestart::cleanupTestCase()
{
    m_later.reset();
}

// The changes a client makes in one run, as the sandbox's services see
// them: the demo room left, a room made, renamed and given members, one of
// them taken out again, a new avatar, a friend request answered and a
// conversation read. Then the sandbox stops and starts again.
QString tst_KXSandboxRestart::restartAfterChanges()
{
    m_later = std::make_unique<Later>();
    Later &later = *m_later;
    later.options.appDir = later.dir.filePath(QStringLiteral("app"));
    if (!later.sandbox.start(later.options))
        return QStringLiteral("first start: ") + later.sandbox.errorString();
    if (!later.sandbox.firstStart())
        return QStringLiteral("the first start took itself for a later one");
    later.firstStory = later.sandbox.storyStart();
    const QString at = QLatin1Char('@') + KXSandbox::domain();
    const QString muc = QStringLiteral("@muc.") + KXSandbox::domain();
    const QString own = KXSandbox::demoUsers().first().imUser + at;
    const QList<QJsonObject> calls{
            // The user leaves the demo room.
            {{QStringLiteral("op"), QStringLiteral("rms006")}, {QStringLiteral("roomId"), KXSandbox::roomId() + muc},
             {QStringLiteral("type"), 2}, {QStringLiteral("jid"), own}},
            // Makes a room and renames it.
            {{QStringLiteral("op"), QStringLiteral("rms001")}, {QStringLiteral("roomId"), kMadeRoom + muc},
             {QStringLiteral("title"), QStringLiteral("刹车盘询价")}, {QStringLiteral("createBuId"), own},
             {QStringLiteral("domains"), own}, {QStringLiteral("grpId"), 0}},
            {{QStringLiteral("op"), QStringLiteral("rms008")}, {QStringLiteral("roomId"), kMadeRoom + muc},
             {QStringLiteral("title"), QStringLiteral("刹车盘询价·华东")}},
            // Makes a room under an odd id, and one it gives an odd member.
            {{QStringLiteral("op"), QStringLiteral("rms001")}, {QStringLiteral("roomId"), kOddRoom + muc},
             {QStringLiteral("title"), QStringLiteral("奇怪的群")}, {QStringLiteral("createBuId"), own},
             {QStringLiteral("domains"), own}, {QStringLiteral("grpId"), 0}},
            {{QStringLiteral("op"), QStringLiteral("rms001")}, {QStringLiteral("roomId"), kOddMemberRoom + muc},
             {QStringLiteral("title"), QStringLiteral("怪成员的群")}, {QStringLiteral("createBuId"), own},
             {QStringLiteral("domains"), own}, {QStringLiteral("grpId"), 0}},
            // Makes a room whose title has control characters.
            {{QStringLiteral("op"), QStringLiteral("rms001")}, {QStringLiteral("roomId"), kControlTitleRoom + muc},
             {QStringLiteral("title"), kControlTitle}, {QStringLiteral("createBuId"), own},
             {QStringLiteral("domains"), own}, {QStringLiteral("grpId"), 0}},
            // Adds a company it answered as a friend.
            {{QStringLiteral("op"), QStringLiteral("ofm038")}, {QStringLiteral("friendOrganId"), 4410},
             {QStringLiteral("groupId"), 42}},
    };
    for (QJsonObject call : calls) {
        const QString operation = call.take(QStringLiteral("op")).toString();
        if (callApi(later.sandbox, operation, call).contains(QStringLiteral("failed")))
            return QStringLiteral("no answer to ") + operation;
    }
    // The room service lets two in (and an odd one into the other room);
    // the owner takes one out again.
    const quint16 api = quint16(QUrl(later.sandbox.apiUrl()).port());
    for (const QString &member : {QStringLiteral("u31877"), QStringLiteral("u45210"), kOddMember}) {
        const QJsonObject change{{QStringLiteral("room"), (member == kOddMember ? kOddMemberRoom : kMadeRoom) + muc},
                                 {QStringLiteral("jid"), member + at},
                                 {QStringLiteral("affiliation"), QStringLiteral("member")}};
        if (!KXTestEnv::controlRequest(api, "POST", QStringLiteral("/__affiliation"),
                                       QJsonDocument(change).toJson(QJsonDocument::Compact)))
            return QStringLiteral("the room service's word on ") + member;
    }
    if (callApi(later.sandbox, QStringLiteral("rms006"),
                {{QStringLiteral("roomId"), kMadeRoom + muc},
                 {QStringLiteral("type"), 1},
                 {QStringLiteral("jids"), QJsonArray{QStringLiteral("u45210") + at}}})
                .contains(QStringLiteral("failed")))
        return QStringLiteral("no answer to taking a member out");
    // The 我的 page's upload ends as the object under the user's logo key.
    QImage avatar(100, 100, QImage::Format_RGB32);
    avatar.fill(QColor(0xf7, 0xba, 0x2a));
    QBuffer png(&later.avatar);
    png.open(QIODevice::WriteOnly);
    avatar.save(&png, "PNG");
    if (!later.sandbox.objectStore()->putObject(QLatin1String(KXSandboxData::kBucket),
                                                QStringLiteral("logo/user/10231_logo"), later.avatar))
        return QStringLiteral("the new avatar could not be stored");
    if (!markRead(later.options.appDir, kReadConversation))
        return QStringLiteral("the conversation could not be marked read");

    later.sandbox.stop();
    if (!later.sandbox.start(later.options))
        return QStringLiteral("second start: ") + later.sandbox.errorString();
    return QString();
}

void tst_KXSandboxRestart::restartKeeps_data()
{
    QTest::addColumn<QString>("kept");
    QTest::newRow("the left room does not list the user") << "left room";
    QTest::newRow("the left room's service does not make the user an administrator") << "left room service";
    QTest::newRow("a made room with its new name and members") << "made room";
    QTest::newRow("the made room at the room service with its name") << "made room service";
    QTest::newRow("a new avatar") << "avatar";
    QTest::newRow("a friend request answered") << "friend request";
    QTest::newRow("a read conversation is not seeded again") << "seeded once";
    QTest::newRow("the push notices are not published again") << "notices once";
    QTest::newRow("the demo records' dates") << "story";
    QTest::newRow("odd ids kept leave the other rooms at the room service") << "odd ids";
    QTest::newRow("a title with control characters") << "control title";
}

// What the client changed outlives the sandbox: a start over the same
// folder goes on from it. The rows share the one restart, made at the first.
void tst_KXSandboxRestart::restartKeeps()
{
    QFETCH(QString, kept);
    if (!m_later) {
        const QString why = restartAfterChanges();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    const KXSandbox &sandbox = m_later->sandbox;
    QVERIFY(!sandbox.firstStart());
    const QString room = KXSandbox::roomId() + QStringLiteral("@muc.") + KXSandbox::domain();
    const KXSandbox::DemoUser owner = KXSandbox::demoUsers().at(1);
    const auto askRoomService = [&](const QString &to, const QString &query) {
        KXXmppPeer peer;
        if (!peer.start(QStringLiteral("127.0.0.1"), sandbox.xmppPort(), KXSandbox::domain(), sandbox.caFile(),
                        owner.imUser, owner.imPassword))
            return QString();
        peer.send(QStringLiteral("<iq type='get' id='ask' to='%1'>%2</iq>").arg(to, query));
        const auto answer = [&peer] {
            for (const QJsonObject &stanza : peer.received()) {
                if (stanza.value(QStringLiteral("id")).toString() == QLatin1String("ask"))
                    return stanza.value(QStringLiteral("xml")).toString();
            }
            return QString();
        };
        return QTest::qWaitFor([&] { return !answer().isEmpty(); }, 15000) ? answer() : QString();
    };
    if (kept == QLatin1String("left room")) {
        QVERIFY(!roomAsAnswered(sandbox, KXSandbox::roomId()).isEmpty());
        QVERIFY2(!roomAsAnswered(sandbox, KXSandbox::roomId()).contains(QStringLiteral("u10231")),
                 qPrintable(roomAsAnswered(sandbox, KXSandbox::roomId())));
    } else if (kept == QLatin1String("left room service")) {
        const QString admins = askRoomService(
                room, QStringLiteral("<query xmlns='http://jabber.org/protocol/muc#admin'><item affiliation='admin'/></query>"));
        QVERIFY2(admins.contains(QLatin1String("type=\"result\"")) || admins.contains(QLatin1String("type='result'")),
                 qPrintable(admins));
        QVERIFY2(!admins.contains(QStringLiteral("u10231@")), qPrintable(admins));
    } else if (kept == QLatin1String("made room")) {
        QCOMPARE(roomAsAnswered(sandbox, kMadeRoom), QStringLiteral("刹车盘询价·华东:u10231(owner),u31877"));
    } else if (kept == QLatin1String("made room service")) {
        const QString info = askRoomService(kMadeRoom + QStringLiteral("@muc.") + KXSandbox::domain(),
                                            QStringLiteral("<query xmlns='http://jabber.org/protocol/disco#info'/>"));
        QVERIFY2(info.contains(QStringLiteral("刹车盘询价·华东")), qPrintable(info));
    } else if (kept == QLatin1String("avatar")) {
        QByteArray stored;
        QVERIFY(KXTestEnv::controlRequest(quint16(QUrl(sandbox.objectStoreUrl()).port()), "GET",
                                          QStringLiteral("/%1/logo/user/10231_logo").arg(KXSandboxData::kBucket),
                                          QByteArray(), &stored));
        QCOMPARE(stored, m_later->avatar);
    } else if (kept == QLatin1String("friend request")) {
        const QJsonArray requests = callApi(sandbox, QStringLiteral("ofm005"), {}).value(QStringLiteral("friendApplys")).toArray();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).toObject().value(QStringLiteral("objectID")).toInt(), 4410);
        QCOMPARE(requests.at(0).toObject().value(QStringLiteral("status")).toInt(), 1);
    } else if (kept == QLatin1String("notices once")) {
        const QString items = askRoomService(QStringLiteral("pubsub.") + KXSandbox::domain(),
                                             QStringLiteral("<pubsub xmlns='http://jabber.org/protocol/pubsub'>"
                                                            "<items node='kx'/></pubsub>"));
        QVERIFY2(items.contains(QLatin1String("item-not-found")), qPrintable(items));
    } else if (kept == QLatin1String("odd ids")) {
        // The odd room stays with the JSON-API; the room with an odd member is
        // at the room service all the same.
        QVERIFY(sandbox.api()->keptRooms().contains(kOddRoom));
        QVERIFY(sandbox.api()->keptRooms().value(kOddMemberRoom).toObject().value(QStringLiteral("members"))
                        .toArray().contains(kOddMember));
        const QString info = askRoomService(kOddMemberRoom + QStringLiteral("@muc.") + KXSandbox::domain(),
                                            QStringLiteral("<query xmlns='http://jabber.org/protocol/disco#info'/>"));
        QVERIFY2(info.contains(QStringLiteral("怪成员的群")), qPrintable(info));
    } else if (kept == QLatin1String("control title")) {
        // The JSON-API keeps the title as it was given; the room service has
        // the room under what XML carries of it.
        QCOMPARE(roomAsAnswered(sandbox, kControlTitleRoom), kControlTitle + QStringLiteral(":u10231(owner)"));
        const QString info = askRoomService(kControlTitleRoom + QStringLiteral("@muc.") + KXSandbox::domain(),
                                            QStringLiteral("<query xmlns='http://jabber.org/protocol/disco#info'/>"));
        QVERIFY2(info.contains(QStringLiteral("控制字符的群")), qPrintable(info));
    } else if (kept == QLatin1String("seeded once")) {
        QCOMPARE(storedUnread(m_later->options.appDir, kReadConversation), 0);
    } else {
        QCOMPARE(sandbox.storyStart(), m_later->firstStory);
    }
}

void tst_KXSandboxRestart::programStopsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void tst_KXSandboxRestart::programStopsOnSignal()
{
    QFETCH(int, signal);
    QTemporaryDir appDir;
    QProcess program;
    // Our own program, built like this test: it keeps the sanitizers' lists
    // of Qt's known faults (the offscreen platform it draws logos on leaks).
    program.setProcessEnvironment(KXTestEnv::ownProgramEnvironment());
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kxsandbox"),
                  {QStringLiteral("--app-dir"), appDir.path()});
    QVERIFY(program.waitForStarted());
    QMap<QString, QString> values;
    while (!values.contains(QStringLiteral("ready"))) {
        QVERIFY2(program.waitForReadyRead(60000), program.readAllStandardError().constData());
        while (program.canReadLine()) {
            const QString line = QString::fromUtf8(program.readLine()).trimmed();
            values.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1));
        }
    }
    const quint16 xmpp = quint16(values.value(QStringLiteral("xmpp")).section(QLatin1Char(':'), 1).toUInt());
    const quint16 api = quint16(QUrl(values.value(QStringLiteral("api"))).port());
    QVERIFY(KXSandboxTestRig::listens(xmpp));
    QVERIFY(KXSandboxTestRig::listens(api));

    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Nothing it started is left listening.
    QVERIFY(!KXSandboxTestRig::listens(xmpp));
    QVERIFY(!KXSandboxTestRig::listens(api));
}

// A GUI application, as kxsandbox runs, so the logos get their letters.
QTEST_MAIN(tst_KXSandboxRestart)
#include "tst_KXSandboxRestart.moc"
