#include "business/chat/ChatRoomItemWidget.h"
#include "business/chat/ChatRoomWidget.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/TextMessage.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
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
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString kPassword = QStringLiteral("room-pass-1");
const QString kOwner = QStringLiteral("100"); // the client's account
const QString kStays = QStringLiteral("201");
const QString kRemoved = QStringLiteral("202");
constexpr int kWaitMs = 20000;

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The back end's answer on the room: its members, the owner first.
QString roomDetail(const QStringList &members)
{
    QJsonArray list;
    for (const QString &id : members) {
        list.append(QJsonObject{{"buId", id}, {"userId", id.toInt()}, {"organId", 12}, {"organName", "东方汽配"},
                                {"organAbbr", "东方"}, {"nickName", "nick" + id}, {"identity", id == kOwner ? 1 : 2}});
    }
    const QJsonObject result{{"info", QJsonObject{{"title", "刹车片询价"}, {"createBuId", kOwner}, {"grpId", 0}}},
                             {"list", list}};
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"retCode", "200"}, {"retMsg", ""}, {"result", result}}).toJson(QJsonDocument::Compact));
}

bool hasMessage(const KXXmppPeer &peer, const QString &room, const QString &text)
{
    return peer.count([&](const QJsonObject &stanza) {
               return stanza.value("name").toString() == QLatin1String("message")
                      && stanza.value("from").toString().startsWith(room + '/')
                      && stanza.value("body").toString().contains(text);
           })
           > 0;
}

} // namespace

// A room made through the member panel on a real XMPP server: the client's
// account invites two users through the member selection dialog, all three
// are in the room, the owner removes one, who hears nothing more from it.
class tst_ChatRoomEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void createInviteRemove();
    void leftRoomIsNotEnteredAgain();

private:
    bool startPeer(KXXmppPeer &peer, const QString &user);
    void joinRoom(KXXmppPeer &peer, const QString &user);

    QTemporaryDir m_dir;
    KXProsodyServer m_server;
    KXJsonApiFake m_fake;
    KXEventRecorder m_events;
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
    QString m_room;
};

void tst_ChatRoomEndToEnd::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    for (const QString &user : {kOwner, kStays, kRemoved})
        QVERIFY(m_server.addUser(user, kPassword));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    ChatRoomWidget::setOwnNoticeWaitMs(0);
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();

    KXImTiming timing;
    timing.caFile = m_server.caFile();
    KXImAccountServiceImpl::setTiming(timing);
    auto *business = new KXStubBusiProcess;
    business->useImServer(m_server);
    KXPlatform *platform = KXPlatform::instance();
    platform->init(business, new KXMemoryPersistence, new KXCodecImpl);
    platform->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    EventMessageReceiver::instance();
    platform->setImAccountServiceFactory(KXPasswordImAccount::factory(kPassword));
    KXLoginInfo login;
    login.setID(kOwner);
    login.setPassword(kPassword);
    platform->DoLogin(login);
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImConnected) >= 1, kWaitMs);

    KXUser *self = context()->GetMySelf();
    self->setNick(QStringLiteral("阿明"));
    self->setOrgId(QStringLiteral("12"));
    self->setOrgName(QStringLiteral("东方汽配"));
    for (const QString &id : {kStays, kRemoved}) {
        KXUser user;
        user.setID(id);
        user.setNick(QStringLiteral("nick") + id);
        user.setOrgId(QStringLiteral("12"));
        user.setOrgName(QStringLiteral("东方汽配"));
        context()->OnAddUser(user);
    }
}

void tst_ChatRoomEndToEnd::cleanupTestCase()
{
    m_runtime.reset();
    KXPlatform::instance()->uninit();
    m_server.stop();
}

bool tst_ChatRoomEndToEnd::startPeer(KXXmppPeer &peer, const QString &user)
{
    return peer.start(m_server, user, kPassword);
}

void tst_ChatRoomEndToEnd::joinRoom(KXXmppPeer &peer, const QString &user)
{
    peer.send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                  .arg(m_room, user));
}

void tst_ChatRoomEndToEnd::createInviteRemove()
{
    m_room = QStringLiteral("tev_1_e2eroom") + KXConfiger::instance()->getMucDomain();
    ChatSession room;
    room.setID(m_room);
    room.setType(KXSessionRoom);
    room.setName(QStringLiteral("刹车片询价"));
    room.addAdmin(kOwner);
    context()->OnAddSession(room);
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Json,
                            roomDetail({kOwner, kStays, kRemoved})));

    ChatRoomWidget panel;
    panel.setSessionId(m_room);
    panel.show();

    // The owner picks the two others on the selection page.
    const QVariantList users{QVariantMap{{"grpId", 0}, {"buId", kStays}},
                             QVariantMap{{"grpId", 0}, {"buId", kRemoved}}};
    const QString answer = QString::fromUtf8(QJsonDocument::fromVariant(
        QVariantMap{{"type", "onGetSelectedUsers"}, {"params", QVariantMap{{"users", users}}}}).toJson(QJsonDocument::Compact));
    QTimer picker;
    picker.setInterval(5);
    connect(&picker, &QTimer::timeout, this, [&] {
        KXRecordingBrowserView *view = m_runtime->lastView();
        if (!qobject_cast<SelectUsersDlg *>(QApplication::activeModalWidget()) || !view || !view->isCreated()
            || view->loads().isEmpty())
            return;
        picker.stop();
        view->sendMessage(answer);
    });
    picker.start();
    panel.findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"))->click();
    // Users the context lacks are looked up first, without holding the window.
    QTRY_COMPARE(ChatSession::getSession(m_room)->members(), (QList<QString>{kOwner, kStays, kRemoved}));

    // Both invited users may enter the members-only room and find the
    // owner's invitation there.
    KXXmppPeer stays;
    KXXmppPeer removed;
    QVERIFY(startPeer(stays, kStays));
    QVERIFY(startPeer(removed, kRemoved));
    joinRoom(stays, kStays);
    joinRoom(removed, kRemoved);
    QTRY_VERIFY_WITH_TIMEOUT(hasMessage(stays, m_room, QStringLiteral("muc_addmember")), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(hasMessage(removed, m_room, QStringLiteral("muc_addmember")), kWaitMs);
    QCOMPARE(removed.count([](const QJsonObject &s) { return s.value("type").toString() == "error"; }), 0);
    QTRY_COMPARE(panel.findChild<QLabel *>(QStringLiteral("labelTitle"))->text(), QStringLiteral("聊天成员(3)"));

    // The owner removes one of them.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Json, roomDetail({kOwner, kStays})));
    KXBoxAnswerer answerer;
    answerer.setAnswer(QStringLiteral("msgBox_btnYes"));
    ChatRoomItemWidget *row = nullptr;
    for (ChatRoomItemWidget *each : panel.findChildren<ChatRoomItemWidget *>()) {
        if (each->memberId() == kRemoved)
            row = each;
    }
    QVERIFY(row);
    row->removeButton()->click();
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/rms006")).size(), 1);
    // On that request the back end takes the member out of the room on the
    // IM server. The JSON fake does not; the test does it in its place,
    // through the one account entitled to: the room owner's.
    QVERIFY(KXPlatform::instance()->getImAccountService()->RemoveMembers(m_room, kRemoved));
    QTRY_VERIFY_WITH_TIMEOUT(removed.count([this](const QJsonObject &s) {
                                 return s.value("name").toString() == "presence"
                                        && s.value("from").toString() == m_room + '/' + kRemoved
                                        && s.value("type").toString() == "unavailable";
                             }) > 0,
                             kWaitMs);
    QVERIFY(!ChatSession::getSession(m_room)->hasUser(kRemoved));
    QTRY_VERIFY_WITH_TIMEOUT(hasMessage(stays, m_room, QStringLiteral("muc_removemember")), kWaitMs);

    // What the remaining member says reaches the owner, not the removed one.
    // A text message as the client itself writes one.
    const QJsonObject body{{"sendMsgKey", "after-removal"},
                           {"type", "text"},
                           {"content", QJsonObject{{"text", "还在吗？"}}},
                           {"user", QJsonObject{{"nick", "nick" + kStays}}}};
    stays.send(QStringLiteral("<message type='groupchat' to='%1' id='after-removal'><body>%2</body></message>")
                   .arg(m_room, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)).toHtmlEscaped()));
    QTRY_VERIFY_WITH_TIMEOUT(ChatSession::getMessage(m_room, QStringLiteral("after-removal")), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(hasMessage(stays, m_room, QStringLiteral("after-removal")), kWaitMs);
    QVERIFY(!hasMessage(removed, m_room, QStringLiteral("after-removal")));
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("labelTitle"))->text(), QStringLiteral("聊天成员(2)"));
}

// The client leaves a room it belongs to through the panel: the room and the
// panel let it go, and what it writes into the room afterwards neither
// enters the room again nor reaches the others; the room asks to join.
// The client made the room on the server and still owns it there, so the
// server would take it back: only the client's restraint keeps it out.
void tst_ChatRoomEndToEnd::leftRoomIsNotEnteredAgain()
{
    const QString room = QStringLiteral("tev_1_e2eleave") + KXConfiger::instance()->getMucDomain();
    ChatSession made;
    made.setID(room);
    made.setType(KXSessionRoom);
    made.setName(QStringLiteral("轮毂询价"));
    made.addUser(kOwner);
    made.addUser(kStays);
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    im->CreateSession(made);
    QTRY_VERIFY_WITH_TIMEOUT(ChatSession::getSession(room), kWaitMs);
    KXXmppPeer stays;
    QVERIFY(startPeer(stays, kStays));
    stays.send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                   .arg(room, kStays));
    const auto clientPresences = [&](const QString &type) {
        return stays.count([&](const QJsonObject &s) {
            return s.value("name").toString() == "presence" && s.value("from").toString() == room + '/' + kOwner
                   && s.value("type").toString() == type;
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(clientPresences(QString()) >= 1, kWaitMs);
    // In the client's data the other member owns the room: the panel offers to leave.
    ChatSession *session = ChatSession::getSession(room);
    session->addAdmin(kStays);
    ChatRoomWidget panel;
    panel.setSessionId(room);
    auto *leave = panel.findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"));
    QVERIFY(!leave->isHidden());
    QCOMPARE(leave->text(), QStringLiteral("退出主题群"));

    KXBoxAnswerer answerer;
    answerer.setAnswer(QStringLiteral("msgBox_btnYes"));
    leave->click();
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("退出后将不会再接收此群聊消息，确认退出该聊天室？")});
    QTRY_VERIFY_WITH_TIMEOUT(hasMessage(stays, room, QStringLiteral("muc_removemember")), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(clientPresences(QStringLiteral("unavailable")) == 1, kWaitMs);
    const int entries = clientPresences(QString());
    QVERIFY(!ChatSession::getSession(room)->hasUser(kOwner));
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("labelTitle"))->text(), QStringLiteral("聊天成员(1)"));
    QVERIFY(leave->isHidden());
    QVERIFY(panel.findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"))->isHidden());

    // The user writes into the left room, as the chat page sends.
    const int refusals = m_events.count(KXPlatformEvent::RoomError);
    TextMessage text;
    text.setID(QStringLiteral("after-leaving"));
    text.setSessionId(room);
    text.setSenderId(kOwner);
    text.setText(QStringLiteral("还有货吗？"));
    im->SendIMMessage(room, text);
    QTRY_COMPARE(m_events.count(KXPlatformEvent::RoomError), refusals + 1);
    ChatMessage *written = ChatSession::getMessage(room, QStringLiteral("after-leaving"));
    QVERIFY(written);
    QCOMPARE(written->getSendStatus(), KXMessage::SendFailed);
    // The other member's own message comes back to it: the client's would
    // have been in the room before it.
    stays.send(QStringLiteral("<message type='groupchat' to='%1' id='probe'><body>probe</body></message>").arg(room));
    QTRY_VERIFY_WITH_TIMEOUT(hasMessage(stays, room, QStringLiteral("probe")), kWaitMs);
    QCOMPARE(clientPresences(QString()), entries);
    QVERIFY(!hasMessage(stays, room, QStringLiteral("after-leaving")));
}

QTEST_MAIN(tst_ChatRoomEndToEnd)
#include "tst_ChatRoomEndToEnd.moc"
