#include "business/chat/ChatRoomWidget.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/TextMessage.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/im/KXImAccountServiceImpl.h"
#include "platform/im/KXImTiming.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXPasswordImAccount.h"
#include "tests/fixtures/KXProsodyServer.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kPassword = QStringLiteral("leave-pass-1");
const QString kOwn = QStringLiteral("100"); // the client's account
const QString kPeer = QStringLiteral("201"); // owns the rooms
const QString kLeavePath = QStringLiteral("/trv2/rms006");
constexpr int kWaitMs = 20000;

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The back end's answer on a room the user has left: the owner alone.
QString ownerOnlyDetail()
{
    const QJsonObject owner{{"buId", kPeer}, {"userId", kPeer.toInt()}, {"organId", 12}, {"organName", "东方汽配"},
                            {"organAbbr", "东方"}, {"nickName", "nick" + kPeer}, {"identity", 1}};
    const QJsonObject result{{"info", QJsonObject{{"title", "轮毂询价"}, {"createBuId", kPeer}, {"grpId", 0}}},
                             {"list", QJsonArray{owner}}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"retCode", "200"}, {"retMsg", ""}, {"result", result}})
                                     .toJson(QJsonDocument::Compact));
}

// A text message's body as the client writes one, escaped for a stanza.
QString textBody(const QString &id, const QString &text)
{
    const QJsonObject body{{"sendMsgKey", id},
                           {"type", "text"},
                           {"content", QJsonObject{{"text", text}}},
                           {"user", QJsonObject{{"nick", "nick" + kPeer}}}};
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)).toHtmlEscaped();
}

QString okReply()
{
    return QStringLiteral("{\"retCode\":\"200\",\"retMsg\":\"\",\"result\":{}}");
}

} // namespace

// The user leaves a room of another member while the service does not
// answer, on a room service that lets members leave, hands room messages to
// members who are not inside and names occupants by account, as the
// service's does. The room is left in
// the client at once and the user told once; the leave reaches both servers
// by itself once they answer again, whether the IM account reconnects or the
// client starts again, and meanwhile the room neither takes the user back
// nor counts what is written in it.
class tst_RoomLeaveEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void leaveReachesServersOnReconnect();
    void leaveKeptOverRestart();
    void answeredLeaveEndsOverRestart_data();
    void answeredLeaveEndsOverRestart();
    void pageLeaveStaysGoneOverRestart();
    void leaveReachesApiWhileImStaysUp_data();
    void leaveReachesApiWhileImStaysUp();

private:
    // While the client is away the other member writes into the room, and
    // then a word to the user that comes after it.
    void writeWhileAway(const QString &room, const QString &id);
    // The client starts again and gets the word to the user.
    void startAndReadTheWord();
    // The client did not enter the room: a word it sends now reaches the
    // other member behind any presence it sent before.
    bool enteredSince(const QString &room);
    void startClient();
    void stopServer();
    bool startPeer();
    QString makeRoom(const QString &name);
    // The client knows the room from the back end: the other member runs it.
    void knowRoom(const QString &room);
    void leaveThroughPanel(const QString &room);
    bool serverListsOwnUser(const QString &room);
    int ownRoomPresences(const QString &room, const QString &type) const;

    QTemporaryDir m_dir;
    KXProsodyServer m_server;
    KXJsonApiFake m_fake;
    KXEventRecorder m_events;
    // The platform's, handed to every start: it outlives a restart, and the
    // platform deletes only what it holds at the end.
    KXMemoryPersistence *m_store = nullptr;
    KXStubBusiProcess *m_business = nullptr;
    KXCodecImpl *m_codec = nullptr;
    std::unique_ptr<KXXmppPeer> m_peer;
    KXBoxAnswerer m_answerer;
    int m_queries = 0;
    QString m_marker; // the id of the word to the user written while the client was away
};

void tst_RoomLeaveEndToEnd::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    for (const QString &user : {kOwn, kPeer})
        QVERIFY(m_server.addUser(user, kPassword));
    m_server.setRoomHandsToAbsentMembers(true);
    m_server.setRoomMembersLeave(true);
    m_server.setRoomOccupantsByAccount(true);
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Json, ownerOnlyDetail()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    m_answerer.setAnswer(QStringLiteral("msgBox_btnYes"));

    KXImTiming timing;
    timing.caFile = m_server.caFile();
    timing.retryWaitMs = 200;
    KXImAccountServiceImpl::setTiming(timing);
    KXPlatform *platform = KXPlatform::instance();
    m_store = new KXMemoryPersistence;
    m_business = new KXStubBusiProcess;
    m_business->useImServer(m_server);
    m_codec = new KXCodecImpl;
    platform->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    EventMessageReceiver::instance();
    platform->setImAccountServiceFactory(KXPasswordImAccount::factory(kPassword));
    startClient();
    KXUser *self = context()->GetMySelf();
    self->setNick(QStringLiteral("阿明"));
    self->setOrgId(QStringLiteral("12"));
    self->setOrgName(QStringLiteral("东方汽配"));
    KXUser peer;
    peer.setID(kPeer);
    peer.setNick(QStringLiteral("nick") + kPeer);
    context()->OnAddUser(peer);
    QVERIFY(startPeer());
}

void tst_RoomLeaveEndToEnd::cleanupTestCase()
{
    m_peer.reset();
    KXPlatform::instance()->uninit();
    m_server.stop();
}

// A start of the client over the same store and user settings: the stored
// rooms fill the context at login, and a new IM account connects.
void tst_RoomLeaveEndToEnd::startClient()
{
    const int connected = m_events.count(KXPlatformEvent::ImConnected);
    KXPlatform::instance()->init(m_business, m_store, m_codec);
    KXLoginInfo login;
    login.setID(kOwn);
    login.setPassword(kPassword);
    KXPlatform::instance()->DoLogin(login);
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImConnected) > connected, kWaitMs);
}

void tst_RoomLeaveEndToEnd::stopServer()
{
    m_server.stop();
    m_peer.reset();
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        QTRY_VERIFY_WITH_TIMEOUT(!im->IsActive(), kWaitMs);
}

bool tst_RoomLeaveEndToEnd::startPeer()
{
    m_peer = std::make_unique<KXXmppPeer>();
    return m_peer->start(m_server, kPeer, kPassword);
}

// The other member makes a persistent members-only room, enters it and makes
// the user an administrator; the client knows the room from the back end.
QString tst_RoomLeaveEndToEnd::makeRoom(const QString &name)
{
    const QString room = name + KXConfiger::instance()->getMucDomain();
    m_peer->send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                         .arg(room, kPeer));
    m_peer->send(QStringLiteral(
            "<iq type='set' to='%1' id='config-%2'><query xmlns='http://jabber.org/protocol/muc#owner'>"
            "<x xmlns='jabber:x:data' type='submit'>"
            "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
            "<field var='muc#roomconfig_persistentroom'><value>1</value></field>"
            "<field var='muc#roomconfig_membersonly'><value>1</value></field></x></query></iq>")
                         .arg(room, name));
    m_peer->send(QStringLiteral("<iq type='set' to='%1' id='admin-%2'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                                "<item affiliation='admin' jid='%3%4'/></query></iq>")
                         .arg(room, name, kOwn, KXConfiger::instance()->getDomain()));
    const auto answered = [this, name](const QString &id) {
        return m_peer->count([&](const QJsonObject &s) {
            return s.value("id").toString() == id + name && s.value("type").toString() == "result";
        });
    };
    if (!QTest::qWaitFor([&] { return answered(QStringLiteral("config-")) && answered(QStringLiteral("admin-")); },
                         kWaitMs))
        return QString();
    knowRoom(room);
    return room;
}

void tst_RoomLeaveEndToEnd::knowRoom(const QString &room)
{
    ChatSession session;
    session.setID(room);
    session.setType(KXSessionRoom);
    session.setName(QStringLiteral("轮毂询价"));
    session.addUser(kPeer);
    session.addUser(kOwn);
    session.addAdmin(kPeer);
    context()->OnAddSession(session);
}

// The user leaves through the room's member panel: the room shows as left
// at once, before any server answered.
void tst_RoomLeaveEndToEnd::leaveThroughPanel(const QString &room)
{
    ChatRoomWidget panel;
    panel.setSessionId(room);
    auto *leave = panel.findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"));
    QVERIFY(leave && !leave->isHidden());
    leave->click();
    QVERIFY(!ChatSession::getSession(room)->hasUser(kOwn));
    QVERIFY(leave->isHidden());
    QVERIFY(isLeavePending(room));
}

// The room's administrators and members as its owner asks the server.
bool tst_RoomLeaveEndToEnd::serverListsOwnUser(const QString &room)
{
    QString lists;
    for (const QString &affiliation : {QStringLiteral("admin"), QStringLiteral("member")}) {
        const QString id = QStringLiteral("list-%1").arg(++m_queries);
        m_peer->send(QStringLiteral("<iq type='get' to='%1' id='%2'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                                    "<item affiliation='%3'/></query></iq>")
                             .arg(room, id, affiliation));
        const auto answer = [&] {
            for (const QJsonObject &s : m_peer->received()) {
                if (s.value("id").toString() == id && s.value("type").toString() == "result")
                    return s.value("xml").toString();
            }
            return QString();
        };
        if (!QTest::qWaitFor([&] { return !answer().isEmpty(); }, kWaitMs))
            return true; // unanswered: nothing shown to be gone
        lists += answer();
    }
    return lists.contains(kOwn + KXConfiger::instance()->getDomain());
}

int tst_RoomLeaveEndToEnd::ownRoomPresences(const QString &room, const QString &type) const
{
    return m_peer->count([&](const QJsonObject &s) {
        return s.value("name").toString() == "presence" && s.value("from").toString() == room + '/' + kOwn
               && s.value("type").toString() == type;
    });
}

void tst_RoomLeaveEndToEnd::writeWhileAway(const QString &room, const QString &id)
{
    m_peer->send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                         .arg(room, kPeer));
    m_peer->send(QStringLiteral("<message type='groupchat' to='%1' id='%2'><body>%3</body></message>")
                         .arg(room, id, textBody(id, QStringLiteral("还在吗？"))));
    QTRY_VERIFY_WITH_TIMEOUT(m_peer->count([&](const QJsonObject &s) {
        return s.value("id").toString() == id && s.value("from").toString().startsWith(room);
    }) > 0, kWaitMs);
    m_peer->send(QStringLiteral("<message type='chat' to='%1%2' id='marker-%3'><body>%4</body></message>")
                         .arg(kOwn, KXConfiger::instance()->getDomain(), id,
                              textBody(QStringLiteral("marker-") + id, QStringLiteral("在线吗？"))));
    m_marker = QStringLiteral("marker-") + id;
}

void tst_RoomLeaveEndToEnd::startAndReadTheWord()
{
    startClient();
    const QString pair = KXUtils::getRoomJid(kPeer, KXConfiger::instance()->getMucDomain());
    QTRY_VERIFY_WITH_TIMEOUT(ChatSession::getMessage(pair, m_marker), kWaitMs);
}

bool tst_RoomLeaveEndToEnd::enteredSince(const QString &room)
{
    const QString pair = KXUtils::getRoomJid(kPeer, KXConfiger::instance()->getMucDomain());
    const QString id = QStringLiteral("after-") + m_marker;
    TextMessage word;
    word.setID(id);
    word.setSessionId(pair);
    word.setSenderId(kOwn);
    word.setText(QStringLiteral("在"));
    KXPlatform::instance()->getImAccountService()->SendIMMessage(pair, word);
    const bool arrived = QTest::qWaitFor([&] {
        return m_peer->count([&](const QJsonObject &s) {
            return s.value("name").toString() == "message" && s.value("body").toString().contains(id);
        }) > 0;
    }, kWaitMs);
    return !arrived || ownRoomPresences(room, QString()) > 0;
}

void tst_RoomLeaveEndToEnd::leaveReachesServersOnReconnect()
{
    const QString name = QStringLiteral("tev_1_leaveaway");
    const QString room = makeRoom(name);
    QVERIFY(!room.isEmpty());
    QVERIFY(serverListsOwnUser(room));

    // The service stops answering: the IM server is down, the back end
    // closes the connection on the leave.
    QVERIFY(m_fake.setRouteWhen(kLeavePath, name, KXJsonApiFake::Close, QString()));
    stopServer();
    const int told = m_answerer.texts.size();
    leaveThroughPanel(room);
    // The panel is gone by the time the answer is told: the room is named.
    QTRY_COMPARE(m_answerer.texts.mid(told), (QStringList{QStringLiteral("退出后将不会再接收此群聊消息，确认退出该聊天室？"),
                                                            QStringLiteral("群聊“轮毂询价”：") + quitKeptText()}));
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(isLeavePending(room));

    // Both answer again; the IM account reconnects by itself, and with
    // nothing else done the leave reaches both.
    QVERIFY(m_fake.setRouteWhen(kLeavePath, name, KXJsonApiFake::Json, okReply()));
    const int asked = m_fake.requests(kLeavePath).size();
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    QTRY_VERIFY_WITH_TIMEOUT(!isLeavePending(room), kWaitMs);
    QVERIFY(startPeer());
    QVERIFY(!serverListsOwnUser(room));
    QCOMPARE(m_fake.requests(kLeavePath).size(), asked + 1);
    QCOMPARE(m_answerer.texts.size(), told + 2);
    QVERIFY(!ChatSession::getSession(room)->hasUser(kOwn));
}

void tst_RoomLeaveEndToEnd::leaveKeptOverRestart()
{
    const QString name = QStringLiteral("tev_1_leaverestart");
    const QString room = makeRoom(name);
    QVERIFY(!room.isEmpty());
    QVERIFY(m_fake.setRouteWhen(kLeavePath, name, KXJsonApiFake::Close, QString()));
    stopServer();
    const int told = m_answerer.texts.size();
    leaveThroughPanel(room);
    QTRY_COMPARE(m_answerer.texts.size(), told + 2);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    // The client ends while the service is still away.
    KXPlatform::instance()->uninit();

    // Back again, the server still counts the user in: what the other member
    // writes meanwhile is kept for the user, followed by a word to the user.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    QVERIFY(startPeer());
    writeWhileAway(room, QStringLiteral("while-away"));

    // The client starts again; the back end still does not answer.
    const int askedBefore = m_fake.requests(kLeavePath).size();
    startAndReadTheWord();
    // The IM half goes through; the back end's fails again, and says nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!serverListsOwnUser(room), kWaitMs);
    QTRY_VERIFY(m_fake.requests(kLeavePath).size() > askedBefore);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(m_answerer.texts.size(), told + 2);
    QVERIFY(isLeavePending(room));

    // The room stays left: nothing counted or kept of it, and the client
    // did not enter it (a word it sends after reaches the other member
    // behind any presence it sent before).
    ChatSession *left = ChatSession::getSession(room);
    QVERIFY(left && !left->hasUser(kOwn));
    QVERIFY(!ChatSession::getMessage(room, QStringLiteral("while-away")));
    QCOMPARE(left->getInc(), 0u);
    QVERIFY(!enteredSince(room));

    // The service answers again on the next connection: the leave is done.
    QVERIFY(m_fake.setRouteWhen(kLeavePath, name, KXJsonApiFake::Json, okReply()));
    const int asked = m_fake.requests(kLeavePath).size();
    stopServer();
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    QTRY_VERIFY_WITH_TIMEOUT(!isLeavePending(room), kWaitMs);
    QCOMPARE(m_fake.requests(kLeavePath).size(), asked + 1);
    QCOMPARE(m_answerer.texts.size(), told + 2);
    QVERIFY(!ChatSession::getSession(room)->hasUser(kOwn));
}

void tst_RoomLeaveEndToEnd::answeredLeaveEndsOverRestart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hosted");  // the IM server holds the room
    QTest::addColumn<QString>("told"); // after the confirmation; empty: nothing

    // The user is the room's only owner on the server, though the client
    // lists the other member as its administrator: the room keeps its owner.
    QTest::newRow("the room refuses its owner's leave")
            << "tev_1_ownerleave" << true << QStringLiteral("群聊“轮毂询价”：") + quitRefusedText();
    // As the sandbox's business-group room: the client knows it, the IM
    // server hosts none of that name. Left while the server is away, the
    // leave goes at the next start, and the server has no such room.
    QTest::newRow("a room the server does not host")
            << "tev_3_12_nohost" << false << QStringLiteral("群聊“轮毂询价”：") + quitKeptText();
}

// The servers answer the leave, one of them with a no: the leave is done
// with, the room stays left, the user is told once, and the next start
// sends nothing again.
void tst_RoomLeaveEndToEnd::answeredLeaveEndsOverRestart()
{
    QFETCH(QString, name);
    QFETCH(bool, hosted);
    QFETCH(QString, told);
    const QString room = name + KXConfiger::instance()->getMucDomain();
    if (!m_peer)
        QVERIFY(startPeer());
    if (hosted) {
        QCOMPARE(makeRoom(name), room);
        // The other member hands the room to the user and gives up its own
        // ownership.
        for (const auto &[user, affiliation] : {qMakePair(kOwn, QStringLiteral("owner")),
                                                 qMakePair(kPeer, QStringLiteral("none"))}) {
            const QString id = affiliation + QLatin1Char('-') + name;
            m_peer->send(QStringLiteral("<iq type='set' to='%1' id='%2'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                                        "<item affiliation='%3' jid='%4%5'/></query></iq>")
                                 .arg(room, id, affiliation, user, KXConfiger::instance()->getDomain()));
            QTRY_VERIFY_WITH_TIMEOUT(m_peer->count([&](const QJsonObject &s) {
                return s.value("id").toString() == id && s.value("type").toString() == "result";
            }) > 0, kWaitMs);
        }
    } else {
        knowRoom(room);
        stopServer();
    }
    QVERIFY(m_fake.setRouteWhen(kLeavePath, name, KXJsonApiFake::Json, okReply()));
    const int toldBefore = m_answerer.texts.size();
    leaveThroughPanel(room);
    const QStringList expected{QStringLiteral("退出后将不会再接收此群聊消息，确认退出该聊天室？"), told};
    QTRY_COMPARE(m_answerer.texts.mid(toldBefore), expected);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    if (!hosted) {
        QVERIFY(isLeavePending(room));
        KXPlatform::instance()->uninit();
        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        startClient();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!isLeavePending(room), kWaitMs);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    const int asked = m_fake.requests(kLeavePath).size();

    // The next start: nothing is kept, nothing goes again, nothing is told.
    KXPlatform::instance()->uninit();
    startClient();
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!isLeavePending(room));
    QCOMPARE(m_fake.requests(kLeavePath).size(), asked);
    QCOMPARE(m_answerer.texts.mid(toldBefore), expected);
    ChatSession *left = ChatSession::getSession(room);
    QVERIFY(left && !left->hasUser(kOwn));
}

// A page leaves a room (and forgets it) while the IM server is away; what
// the other member writes meanwhile reaches the client at its next start,
// before the leave: the room is neither made again nor entered, and the
// leave then goes through.
void tst_RoomLeaveEndToEnd::pageLeaveStaysGoneOverRestart()
{
    const QString name = QStringLiteral("tev_1_pageleave");
    if (!m_peer)
        QVERIFY(startPeer());
    const QString room = makeRoom(name);
    QVERIFY(!room.isEmpty());
    stopServer();
    // What the page's leave does once its notice went.
    keepImLeave(room);
    context()->OnDeleteSession(ChatSession::getSession(room));
    QVERIFY(isLeavePending(room));
    QVERIFY(KXTestEnv::drainBackgroundWork());
    KXPlatform::instance()->uninit();

    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    QVERIFY(startPeer());
    writeWhileAway(room, QStringLiteral("while-page-away"));
    startAndReadTheWord();
    QVERIFY(!ChatSession::getSession(room));
    QVERIFY(!enteredSince(room));
    QTRY_VERIFY_WITH_TIMEOUT(!isLeavePending(room), kWaitMs);
    QVERIFY(!serverListsOwnUser(room));
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!ChatSession::getSession(room));
}

void tst_RoomLeaveEndToEnd::leaveReachesApiWhileImStaysUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("behaviour"); // how the back end does not answer the leave
    QTest::newRow("the back end closes the connection") << "tev_1_apiclosed" << QString(KXJsonApiFake::Close);
    QTest::newRow("the back end resets the connection") << "tev_1_apirefused" << QString(KXJsonApiFake::Refuse);
}

// Only the back end is away when the user leaves; the IM server stays up
// all along, so no connection of the IM account follows. The IM room lets
// the user go at once, and the back end's half goes again by itself until
// the back end answers again: soon after that, in the same run.
void tst_RoomLeaveEndToEnd::leaveReachesApiWhileImStaysUp()
{
    QFETCH(QString, name);
    QFETCH(QString, behaviour);
    setLeaveResendIntervalMs(200);
    const auto restore = qScopeGuard([] { setLeaveResendIntervalMs(kLeaveResendIntervalMs); });
    if (!m_peer)
        QVERIFY(startPeer());
    const QString room = makeRoom(name);
    QVERIFY(!room.isEmpty());
    QVERIFY(serverListsOwnUser(room));
    const auto connections = [this] {
        return m_events.count(KXPlatformEvent::ImConnected) + m_events.count(KXPlatformEvent::ImReconnected);
    };
    const int connected = connections();
    QVERIFY(m_fake.setRouteWhen(kLeavePath, name, behaviour, QString()));
    const int asked = m_fake.requests(kLeavePath).size();
    const int told = m_answerer.texts.size();
    leaveThroughPanel(room);
    QTRY_COMPARE_WITH_TIMEOUT(m_answerer.texts.mid(told),
                              (QStringList{QStringLiteral("退出后将不会再接收此群聊消息，确认退出该聊天室？"),
                                           QStringLiteral("群聊“轮毂询价”：") + quitKeptText()}),
                              kWaitMs);
    QVERIFY(!serverListsOwnUser(room));
    // Sent again while the back end is still away, and nothing more is said.
    const int first = m_fake.requests(kLeavePath).size();
    QVERIFY(first > asked);
    QTRY_VERIFY_WITH_TIMEOUT(m_fake.requests(kLeavePath).size() > first, kWaitMs);
    QVERIFY(isLeavePending(room));

    QVERIFY(m_fake.setRouteWhen(kLeavePath, name, KXJsonApiFake::Json, okReply()));
    QTRY_VERIFY_WITH_TIMEOUT(!isLeavePending(room), kWaitMs);
    QVERIFY(m_fake.requests(kLeavePath).last().body.contains(name));
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(connections(), connected);
    QCOMPARE(m_answerer.texts.size(), told + 2);
    QVERIFY(!ChatSession::getSession(room)->hasUser(kOwn));
}

QTEST_MAIN(tst_RoomLeaveEndToEnd)
#include "tst_RoomLeaveEndToEnd.moc"
