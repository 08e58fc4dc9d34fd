#include "business/chat/CMsgChatView.h"

#include "business/api/ApiService.h"
#include "business/chat/SessionPageWindows.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <QtTest>

namespace {

const QString kDomain = QStringLiteral("@muc.kx.test");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The shell of a customer-service staff member when staff is set.
class StaffShell : public KXRecordingShell
{
public:
    bool staff = false;
    bool isServiceStaff() const override { return staff; }
};

struct Room
{
    QString id;
    QStringList admins;
    QStringList members;
    QString organId = QStringLiteral("7");
    QString unionId = QStringLiteral("15");
};

ChatSession *addRoom(const Room &room)
{
    ChatSession session;
    session.setID(room.id);
    session.setType(KXSessionRoom);
    session.setName(QStringLiteral("主题房间"));
    session.setNick(QStringLiteral("对方"));
    session.setOrganId(room.organId);
    session.setOrganShotName(QStringLiteral("对方公司"));
    session.setUnionId(room.unionId);
    session.setUnionName(QStringLiteral("联盟"));
    session.setBuid(QStringLiteral("201"));
    for (const QString &id : room.admins)
        session.addAdmin(id);
    for (const QString &id : room.members)
        session.addUser(id);
    session.setIsHistoryLoad(true);
    session.setDetailLoad(true);
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

// Lets the pool's calls end and the window thread take their answers.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

QString reply(const QString &code, const QJsonObject &result = QJsonObject())
{
    return result.isEmpty() ? KXApiTestTools::reply(code) : KXApiTestTools::reply(code, result);
}

} // namespace

class tst_CMsgChatView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void titleMenu_data();
    void titleMenu();
    void titleMenuRebuildAndStickState();
    void staffRequest_data();
    void staffRequest();
    void staffRequestDoesNotHoldTheWindow();
    void indoorStaffJoinsWithoutWaiting();
    void transfer_data();
    void transfer();
    void leaveServiceRoom_data();
    void leaveServiceRoom();
    void renameStoresTheName();
    void laterAnswers_data();
    void laterAnswers();
    void transferToOrganWhileAnotherCallIsOut();
    void recordForUnknownColleagueIsTold();
    void refusedIndoorStaffLeavesTheSession();
    void joinPromptOnce();
    void serviceRoomOfAnyIdIsTitled();
    void sensitiveWordPrompts();
    void groupChat_data();
    void groupChat();

private:
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    StaffShell m_shell;
    KXJsonApiFake m_fake;
    KXBoxAnswerer m_boxes; // what the user was told, in order
};

void tst_CMsgChatView::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    m_shell.own = m_rig.shell.own;
    IChatShell::install(&m_shell);
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("202"), 31, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("203"), 32, QStringLiteral("12"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    MsgChatViewWaits waits;
    waits.staffRequestSecs = 1;
    waits.transferPauseMs = 10;
    CMsgChatView::setWaits(waits);
}

void tst_CMsgChatView::init()
{
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json, reply(QStringLiteral("404"))));
    m_rig.im->clearSent();
    m_shell.clear();
    m_shell.staff = false;
    m_boxes.texts.clear();
}

void tst_CMsgChatView::cleanup()
{
    KXConfiger::instance()->setSingleGroup(QString());
    TRV::RunConfig::instance()->setSingleGroup(false);
    TRV::RunConfig::instance()->setBuyer(false);
    DataContext::setIsPap(false);
    SessionPageWindows::install(SessionPageWindows());
}

void tst_CMsgChatView::titleMenu_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("admins");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("organId");
    QTest::addColumn<bool>("staff");
    QTest::addColumn<bool>("pap");
    QTest::addColumn<bool>("singleGroup");  // the configuration names one business group
    QTest::addColumn<bool>("singleBuyer");  // a single-group buyer edition
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("title");

    const QString me = QStringLiteral("100");
    const QStringList none;
    const QString other = QStringLiteral("7");
    const QString own = QStringLiteral("12");
    QTest::newRow("organisation chat, admin, purchase agent")
        << "organ_0_" << QStringList{me} << QStringList{me} << other << false << true << false << false
        << QStringList{"置顶", "代购", "报价", "转单", "群聊", "企业", "成员"} << QStringList{"对方"};
    QTest::newRow("organisation chat, admin, single group")
        << "organ_0_" << QStringList{me} << QStringList{me} << other << false << true << true << false
        << QStringList{"置顶", "转单", "群聊", "企业", "成员"} << QStringList{"对方"};
    QTest::newRow("organisation chat, two admins of other companies")
        << "organ_0_" << QStringList{"201", "202"} << QStringList{me} << other << false << false << false << false
        << QStringList{"置顶", "群聊", "成员"} << QStringList{"org7", "nick201", "org7", "nick202"};
    QTest::newRow("organisation chat, an admin of the own company")
        << "organ_0_" << QStringList{"203", "201"} << QStringList{me} << other << false << false << false << false
        << QStringList{"置顶", "报价", "群聊", "成员"} << QStringList{"org12", "nick203", "org7", "nick201"};
    // Nobody to name yet (the user is not known here): the conversation's name.
    QTest::newRow("organisation chat, admin not known")
        << "organ_0_" << QStringList{"209"} << QStringList{me} << other << false << false << false << false
        << QStringList{"置顶", "群聊", "成员"} << QStringList{"主题房间"};
    QTest::newRow("organisation chat of the own organisation")
        << "organ_0_" << QStringList{"203"} << QStringList{me} << own << false << false << false << false
        << QStringList{"置顶", "群聊"} << QStringList{"对方"};
    QTest::newRow("service room, customer")
        << "tev_0_" << none << QStringList{me} << other << false << false << false << false << QStringList()
        << QStringList{"客服"};
    QTest::newRow("service room, staff")
        << "tev_0_" << none << QStringList{me, "201"} << other << true << false << false << false
        << QStringList{"转单", "企业", "挂断"} << QStringList{"对方公司", "对方"};
    QTest::newRow("themed room, admin, two organisations")
        << "tev_1_" << QStringList{me} << QStringList{"201", "203"} << other << false << false << false << false
        << QStringList{"置顶", "主题", "报价", "成员"} << QStringList{"主题房间"};
    QTest::newRow("themed room, one organisation")
        << "tev_1_" << none << QStringList{me, "203"} << other << false << false << false << false
        << QStringList{"置顶", "成员"} << QStringList{"主题房间"};
    QTest::newRow("group themed room, single-group buyer edition")
        << "tev_3_15_" << none << QStringList{me, "201", "203"} << other << false << false << false << true
        << QStringList{"置顶", "成员"} << QStringList{"主题房间"};
    QTest::newRow("group service room, customer")
        << "tev_4_15_" << none << QStringList{me} << other << false << false << false << false
        << QStringList{"置顶"} << QStringList{"客服-联盟"};
    QTest::newRow("group service room, customer, single group")
        << "tev_4_15_" << none << QStringList{me} << other << false << false << true << false << QStringList()
        << QStringList{"客服"};
    QTest::newRow("group service room, staff")
        << "tev_4_15_" << none << QStringList{me, "201"} << other << true << false << false << false
        << QStringList{"置顶", "转单", "企业", "挂断"} << QStringList{"对方公司", "对方"};
    QTest::newRow("union chat, admin, purchase agent")
        << "union_15_" << QStringList{me} << QStringList{me} << other << false << true << false << false
        << QStringList{"置顶", "代购", "报价", "转单", "群聊", "企业", "成员", "投诉"} << QStringList{"对方"};
    QTest::newRow("union chat, admin, single-group buyer edition")
        << "union_15_" << QStringList{me} << QStringList{me} << other << false << true << true << true
        << QStringList{"置顶", "转单", "群聊", "企业", "成员", "投诉"} << QStringList{"对方"};
    QTest::newRow("a room of no business kind")
        << "plain_" << QStringList{me} << QStringList{me} << other << false << false << false << false
        << QStringList() << QStringList();
}

void tst_CMsgChatView::titleMenu()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, admins);
    QFETCH(QStringList, members);
    QFETCH(QString, organId);
    QFETCH(bool, staff);
    QFETCH(bool, pap);
    QFETCH(bool, singleGroup);
    QFETCH(bool, singleBuyer);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, title);
    m_shell.staff = staff;
    DataContext::setIsPap(pap);
    KXConfiger::instance()->setSingleGroup(singleGroup ? QStringLiteral("15") : QString());
    TRV::RunConfig::instance()->setSingleGroup(singleBuyer);
    TRV::RunConfig::instance()->setBuyer(singleBuyer);
    const QString id = prefix + QStringLiteral("menu%1").arg(qHash(QByteArray(QTest::currentDataTag()))) + kDomain;
    ChatSession *session = addRoom({id, admins, members, organId});
    QCOMPARE(session->busiType(), ChatSession::busiTypeOf(id));

    CMsgChatView page(nullptr, id);
    // The title is filled once the session's details are in.
    const auto shownTitle = [&page] {
        QStringList shown;
        for (const char *name : {"labelTitle", "labelOrgan1", "labelNick1", "labelOrgan2", "labelNick2"}) {
            auto *label = page.findChild<QLabel *>(QLatin1String(name));
            if (label && !label->isHidden() && !label->text().isEmpty())
                shown << label->text();
        }
        return shown;
    };
    if (!title.isEmpty())
        QTRY_COMPARE(shownTitle(), title);
    QTRY_COMPARE(page.titleMenuNames(), buttons);
}

// The menu is rebuilt, never doubled; the pinned state waits for its button.
void tst_CMsgChatView::titleMenuRebuildAndStickState()
{
    const QString id = QStringLiteral("tev_1_rebuild") + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("203")}});
    CMsgChatView page(nullptr, id);
    page.updateStickState(true);
    QTRY_VERIFY(!page.titleMenuNames().isEmpty());
    ChatSession *session = ChatSession::getSession(id);
    context()->OnUpdateSession(*session, 20);
    QTRY_COMPARE(page.titleMenuNames(), (QStringList{"取消置顶", "主题", "成员"}));
    auto *stick = page.findChild<QAbstractButton *>(QStringLiteral("pushButtonChatStick"));
    QVERIFY(stick && stick->isChecked());
    QSignalSpy pinned(&page, &CMsgChatView::sgChatStick);
    stick->click();
    QCOMPARE(pinned.size(), 1);
    QCOMPARE(pinned.first().first().toBool(), false);
    QCOMPARE(page.titleMenuNames().first(), QStringLiteral("置顶"));
}

void tst_CMsgChatView::staffRequest_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("staffId"); // the staff member the server names
    QTest::addColumn<bool>("staffUser");
    QTest::addColumn<bool>("roomTakes"); // the room takes the staff member in
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("notice"); // sent after the message; empty: none
    QTest::addColumn<QStringList>("told");

    const QStringList none;
    QTest::newRow("staff assigned") << "tev_0_" << "/trv2/cs003" << KXJsonApiFake::Json << "202" << false << true
                                    << 1 << QString() << none;
    QTest::newRow("group room, nobody free") << "tev_4_15_" << "/trv2/gpcs003" << KXJsonApiFake::Json << ""
                                             << false << true << 1 << QStringLiteral("客服暂时失联，请稍候再试...")
                                             << none;
    // The server answers after the page's own wait (a second here) but well
    // within the request's deadline: the staff member comes in, nothing is
    // said.
    QTest::newRow("answered after the page's wait")
        << "tev_0_" << "/trv2/cs003" << KXJsonApiFake::Hang << "202" << false << true << 1 << QString() << none;
    // The room refuses him as late: that is the one thing said.
    QTest::newRow("room refuses, late") << "tev_0_" << "/trv2/cs003" << KXJsonApiFake::Hang << "202" << false
                                        << false << 1 << QString() << QStringList{staffRefusedText()};
    QTest::newRow("staff user asks nobody") << "tev_0_" << "/trv2/cs003" << KXJsonApiFake::Json << "202" << true
                                            << true << 0 << QString() << none;
}

// A customer's first message in a service room waits for a staff member,
// as long as the request may take, while the window keeps running: a message
// sent meanwhile starts no second request and is not held back. The request
// has one verdict, told once at most.
void tst_CMsgChatView::staffRequest()
{
    QFETCH(QString, prefix);
    QFETCH(QString, path);
    QFETCH(QString, behaviour);
    QFETCH(QString, staffId);
    QFETCH(bool, staffUser);
    QFETCH(bool, roomTakes);
    QFETCH(int, requests);
    QFETCH(QString, notice);
    QFETCH(QStringList, told);
    m_shell.staff = staffUser;
    const QJsonObject result{{QStringLiteral("userJId"), staffId}};
    QVERIFY(m_fake.setRoute(path, behaviour, reply(QStringLiteral("200"), result), 2));
    if (!roomTakes)
        m_rig.im->holdMemberChanges();
    const QString id = prefix + QStringLiteral("staff%1").arg(qHash(QByteArray(QTest::currentDataTag()))) + kDomain;
    // The customer-service room of the service itself belongs to no group.
    const QString unionId = prefix == QLatin1String("tev_0_") ? QStringLiteral("0") : QStringLiteral("15");
    addRoom({id, {}, {QStringLiteral("100")}, QStringLiteral("7"), unionId});
    CMsgChatView page(nullptr, id);

    // The second message is sent from the window's event loop, which runs
    // during the first one's wait when there is one.
    bool secondSent = false;
    QTimer::singleShot(0, &page, [&] {
        page.OnSendQuickReply(QStringLiteral("还在吗"));
        secondSent = true;
    });
    page.OnSendQuickReply(QStringLiteral("你好"));
    QTRY_VERIFY(secondSent);
    if (!roomTakes) {
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.im->pendingMemberChanges(), 1, 15000);
        QVERIFY(m_boxes.texts.isEmpty());
        m_rig.im->releaseMemberChanges(false);
    }

    const auto sentTexts = [this] {
        QStringList found;
        for (const auto &entry : m_rig.im->sent())
            found << ChatMessage(entry.second).getParam(QStringLiteral("text")).toString();
        return found;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sentTexts().contains(QStringLiteral("你好")), 15000);
    if (!notice.isEmpty())
        QTRY_VERIFY(sentTexts().contains(notice));
    const QStringList texts = sentTexts();
    QVERIFY(texts.contains(QStringLiteral("还在吗")));
    // Not held back: the second message leaves while the first still waits.
    if (requests > 0)
        QVERIFY(texts.indexOf(QStringLiteral("还在吗")) < texts.indexOf(QStringLiteral("你好")));
    QCOMPARE(texts.contains(notice), !notice.isEmpty());
    QCOMPARE(m_fake.requests(path).size(), requests);
    if (!staffId.isEmpty() && requests > 0)
        QTRY_COMPARE(ChatSession::getSession(id)->members().contains(staffId), roomTakes);
    QTRY_COMPARE(m_boxes.texts, told);
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(m_boxes.texts, told);
}

// The staff request and the room's answer are both awaited without holding
// the window: the message leaves once the staff member is in the room.
void tst_CMsgChatView::staffRequestDoesNotHoldTheWindow()
{
    const QString path = QStringLiteral("/trv2/cs003");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold,
                            reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("userJId"), QStringLiteral("202")}}), 10));
    MsgChatViewWaits waits = CMsgChatView::waits();
    const MsgChatViewWaits saved = waits;
    waits.staffRequestSecs = 20;
    CMsgChatView::setWaits(waits);
    const QString id = QStringLiteral("tev_0_held") + kDomain;
    addRoom({id, {}, {QStringLiteral("100")}, QStringLiteral("7"), QStringLiteral("0")});
    CMsgChatView page(nullptr, id);
    const auto sent = [this] { return m_rig.im->sent().size(); };

    page.OnSendQuickReply(QStringLiteral("你好"));
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(sent(), 0);

    // The server names the staff member; the room holds its answer now.
    m_rig.im->holdMemberChanges();
    QVERIFY(m_fake.release(path));
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    QVERIFY(ChatSession::getSession(id)->members().contains(QStringLiteral("202")));
    QCOMPARE(sent(), 0);

    m_rig.im->releaseMemberChanges();
    QTRY_COMPARE(sent(), 1);
    CMsgChatView::setWaits(saved);
}

// The organisation's duty member joins; the member list is redrawn once the
// room answered, without holding the window.
void tst_CMsgChatView::indoorStaffJoinsWithoutWaiting()
{
    const QString id = QStringLiteral("tev_1_duty") + kDomain;
    ChatSession *session = addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    session->setDutyMap({{QStringLiteral("12"), QStringLiteral("203")}});
    int refreshed = 0;
    SessionPageWindows windows;
    windows.refreshMembers = [&refreshed](QWidget *, const QString &) { ++refreshed; };
    SessionPageWindows::install(windows);
    CMsgChatView page(nullptr, id);
    refreshed = 0;

    m_rig.im->holdMemberChanges();
    page.onAddIndoorStaff();
    QVERIFY(ChatSession::getSession(id)->members().contains(QStringLiteral("203")));
    QVERIFY(m_rig.im->calls().contains(QStringLiteral("ModifyMembers:") + id));
    QCOMPARE(m_rig.im->pendingMemberChanges(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(refreshed, 0);

    m_rig.im->releaseMemberChanges();
    QTRY_COMPARE(refreshed, 1);
}

void tst_CMsgChatView::transfer_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("staff");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");     // the server call, empty: none
    QTest::addColumn<QString>("answer");   // its reply code
    QTest::addColumn<bool>("roomStays");
    QTest::addColumn<bool>("recordSent");

    QTest::newRow("colleague") << "organ_0_" << false << 0 << QString() << QString() << true << true;
    QTest::newRow("not staff in a service room") << "tev_0_" << false << 0 << QString() << QString() << true << true;
    QTest::newRow("to staff, agreed") << "tev_0_" << true << 0 << "/trv2/cs005" << "200" << false << false;
    QTest::newRow("to staff, refused") << "tev_0_" << true << 0 << "/trv2/cs005" << "500" << true << false;
    QTest::newRow("to a service organisation") << "tev_0_" << true << 1 << "/trv2/ofm039" << "200" << true << true;
    QTest::newRow("group staff, agreed") << "tev_4_15_" << true << 0 << "/trv2/gpcs005" << "200" << false << false;
}

void tst_CMsgChatView::transfer()
{
    QFETCH(QString, prefix);
    QFETCH(bool, staff);
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, answer);
    QFETCH(bool, roomStays);
    QFETCH(bool, recordSent);
    m_shell.staff = staff;
    const QString id = prefix + QStringLiteral("move%1").arg(qHash(QByteArray(QTest::currentDataTag()))) + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    if (!path.isEmpty()) {
        // The server holds its answer: the window runs on meanwhile.
        const QJsonObject user{{QStringLiteral("user"), QJsonObject{{QStringLiteral("buID"), QStringLiteral("202")}}}};
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, reply(answer, kind == 1 ? user : QJsonObject()), 20));
    }
    TransferRequest asked;
    SessionPageWindows windows;
    windows.chooseTransfer = [&](QWidget *, const TransferRequest &request, TransferChoice &choice) {
        asked = request;
        choice.userIds = QStringList{kind == 1 ? QStringLiteral("7") : QStringLiteral("202")};
        choice.kind = kind;
        return true;
    };
    SessionPageWindows::install(windows);
    CMsgChatView page(nullptr, id);

    page.on_pushButtonTransferOrder_clicked(false);

    const int mode = !staff ? 0 : prefix == QLatin1String("tev_0_") ? 1 : 2;
    QCOMPARE(asked.mode, mode);
    QCOMPARE(asked.excludedUserIds, QStringList{QStringLiteral("100")});
    QCOMPARE(asked.groupId, mode == 2 ? 15 : 0);
    if (!path.isEmpty()) {
        QTRY_COMPARE(m_fake.requests(path).size(), 1);
        QVERIFY(KXTestEnv::loopTurns());
        QVERIFY(ChatSession::getSession(id));
        QVERIFY(m_rig.im->sent().isEmpty());
        QVERIFY(m_fake.release(path));
        settle();
        const QList<QVariantMap> params = KXApiTestTools::sentParams(m_fake, path);
        QCOMPARE(params.size(), 1);
        if (kind == 1) {
            QCOMPARE(params.first().value(QStringLiteral("purOrganId")).toInt(), 7);
            QCOMPARE(params.first().value(QStringLiteral("repairOrganId")).toInt(), 7);
        } else {
            QCOMPARE(params.first().value(QStringLiteral("roomId")).toString(), id);
            QCOMPARE(params.first().value(QStringLiteral("toUserId")).toInt(), 202);
        }
    }
    QCOMPARE(ChatSession::getSession(id) != nullptr, roomStays);
    // A refusal is told once, in the server's words.
    QTRY_COMPARE(m_boxes.texts, answer == QLatin1String("500") ? QStringList{QStringLiteral("失败")} : QStringList());
    // The record follows once the IM server has the own user in the chat.
    const auto records = [this] {
        QList<KXMessage> found;
        for (const auto &entry : m_rig.im->sent()) {
            if (entry.second.getType() == 15)
                found << entry.second;
        }
        return found;
    };
    QTRY_COMPARE(records().size(), recordSent ? 1 : 0);
    if (!recordSent)
        return;
    const ChatMessage record(records().first());
    QCOMPARE(record.roomId(), id);
    QCOMPARE(record.linkTitle(), QStringLiteral("阿明-对方聊天记录"));
    QCOMPARE(record.getParam(QStringLiteral("text")).toString(), QString());
    QVERIFY(record.linkDesc().isEmpty());
    // The chat opened with an organisation's staff user only carried the record.
    QTRY_COMPARE(ChatSession::getSession(record.getSessionId()) != nullptr, kind != 1);
}

void tst_CMsgChatView::leaveServiceRoom_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("roomStays");

    QTest::newRow("service room") << "tev_0_" << "/trv2/cs008" << "200" << false;
    QTest::newRow("service room, refused") << "tev_0_" << "/trv2/cs008" << "500" << true;
    QTest::newRow("group service room") << "tev_4_15_" << "/trv2/gpcs008" << "200" << false;
}

// The room leaves the client once the server agreed; the window does not
// wait for the answer.
void tst_CMsgChatView::leaveServiceRoom()
{
    QFETCH(QString, prefix);
    QFETCH(QString, path);
    QFETCH(QString, answer);
    QFETCH(bool, roomStays);
    const QString id = prefix + QStringLiteral("leave%1").arg(qHash(QByteArray(QTest::currentDataTag()))) + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, reply(answer), 20));
    CMsgChatView page(nullptr, id);

    page.on_pushButtonExitChat_clicked(false);
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(ChatSession::getSession(id));

    QVERIFY(m_fake.release(path));
    settle();
    QCOMPARE(ChatSession::getSession(id) != nullptr, roomStays);
}

void tst_CMsgChatView::renameStoresTheName()
{
    const QString id = QStringLiteral("tev_1_rename") + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    SessionPageWindows windows;
    windows.editChatTitle = [](QWidget *, const QString &, QString &title) {
        title = QStringLiteral("新名称");
        return true;
    };
    SessionPageWindows::install(windows);
    CMsgChatView page(nullptr, id);

    page.on_pushButtonEditTitle_clicked(false);

    const KXSession *stored = context()->GetSession(id);
    QVERIFY(stored);
    QTRY_COMPARE(stored->getName(), QStringLiteral("新名称"));
    QCOMPARE(stored->members(), (QStringList{QStringLiteral("100"), QStringLiteral("201")}));
}

// What the page's server calls leave in the client's data, whatever the
// server answered and whatever became of the page meanwhile.
void tst_CMsgChatView::laterAnswers_data()
{
    QTest::addColumn<QString>("action");    // rename, end service, transfer
    QTest::addColumn<QString>("answer");    // the server's reply code, or time-out
    QTest::addColumn<QString>("meanwhile"); // nothing, closed, second click
    QTest::addColumn<int>("requests");      // calls the server got
    QTest::addColumn<bool>("roomStays");
    QTest::addColumn<QString>("name");      // the room's stored name afterwards
    QTest::addColumn<bool>("failureShown"); // told to the user

    const QString old = QStringLiteral("主题房间");
    const QString first = QStringLiteral("新名称");
    const QString second = QStringLiteral("又一个名称");
    QTest::newRow("rename, agreed") << "rename" << "200" << "nothing" << 1 << true << first << false;
    QTest::newRow("rename, server refused") << "rename" << "500" << "nothing" << 1 << true << old << true;
    QTest::newRow("rename, time-out") << "rename" << "time-out" << "nothing" << 1 << true << old << true;
    QTest::newRow("rename, window closed before the answer")
        << "rename" << "200" << "closed" << 1 << true << first << false;
    QTest::newRow("rename, window closed, server refused")
        << "rename" << "500" << "closed" << 1 << true << old << true;
    QTest::newRow("rename, second click while out")
        << "rename" << "200" << "second click" << 2 << true << second << false;
    QTest::newRow("end service, agreed") << "end service" << "200" << "nothing" << 1 << false << old << false;
    QTest::newRow("end service, server refused") << "end service" << "500" << "nothing" << 1 << true << old << true;
    QTest::newRow("end service, time-out") << "end service" << "time-out" << "nothing" << 1 << true << old << true;
    QTest::newRow("end service, window closed before the answer")
        << "end service" << "200" << "closed" << 1 << false << old << false;
    QTest::newRow("end service, second click while out")
        << "end service" << "200" << "second click" << 2 << false << old << false;
    QTest::newRow("transfer, server refused") << "transfer" << "500" << "nothing" << 1 << true << old << true;
    QTest::newRow("transfer, window closed before the answer")
        << "transfer" << "200" << "closed" << 1 << false << old << false;
}

void tst_CMsgChatView::laterAnswers()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(QString, meanwhile);
    QFETCH(int, requests);
    QFETCH(bool, roomStays);
    QFETCH(QString, name);
    QFETCH(bool, failureShown);
    m_shell.staff = action == QLatin1String("transfer");
    const QString id = QStringLiteral("tev_0_later%1").arg(qHash(QByteArray(QTest::currentDataTag()))) + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    const QString path = action == QLatin1String("rename")        ? QStringLiteral("/trv2/rms008")
                         : action == QLatin1String("end service") ? QStringLiteral("/trv2/cs008")
                                                                  : QStringLiteral("/trv2/cs005");
    const bool timeOut = answer == QLatin1String("time-out");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, reply(timeOut ? QStringLiteral("200") : answer), 30));
    // Answers that take longer than a second are failed by the client.
    std::optional<KXApiTestTools::OneAttempt> shortTimeout;
    if (timeOut)
        shortTimeout.emplace(true);
    QStringList titles{QStringLiteral("新名称"), QStringLiteral("又一个名称")};
    SessionPageWindows windows;
    windows.editChatTitle = [&titles](QWidget *, const QString &, QString &title) {
        title = titles.takeFirst();
        return true;
    };
    windows.chooseTransfer = [](QWidget *, const TransferRequest &, TransferChoice &choice) {
        choice.userIds = QStringList{QStringLiteral("202")};
        return true;
    };
    SessionPageWindows::install(windows);
    auto page = std::make_unique<CMsgChatView>(nullptr, id);
    const auto ask = [&] {
        if (action == QLatin1String("rename"))
            page->on_pushButtonEditTitle_clicked(false);
        else if (action == QLatin1String("end service"))
            page->on_pushButtonExitChat_clicked(false);
        else
            page->on_pushButtonTransferOrder_clicked(false);
    };

    ask();
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    // Nothing the server has not agreed to yet.
    QCOMPARE(context()->GetSession(id)->getName(), QStringLiteral("主题房间"));
    if (meanwhile == QLatin1String("second click")) {
        ask();
        QVERIFY(KXTestEnv::loopTurns());
        QCOMPARE(m_fake.requests(path).size(), 1);
    } else if (meanwhile == QLatin1String("closed")) {
        page.reset();
    }

    if (timeOut) {
        settle();
        QVERIFY(m_fake.release(path));
    } else {
        QVERIFY(m_fake.release(path));
    }
    QTRY_COMPARE(m_fake.requests(path).size(), requests);
    settle();
    settle();
    QCOMPARE(ChatSession::getSession(id) != nullptr, roomStays);
    if (roomStays)
        QCOMPARE(context()->GetSession(id)->getName(), name);
    if (requests == 2 && action == QLatin1String("rename")) {
        const QList<QVariantMap> params = KXApiTestTools::sentParams(m_fake, path);
        QCOMPARE(params.at(0).value(QStringLiteral("title")).toString(), QStringLiteral("新名称"));
        QCOMPARE(params.at(1).value(QStringLiteral("title")).toString(), QStringLiteral("又一个名称"));
    }
    // A refusal or no answer is told once, also when the page closed first:
    // then over another window, naming the conversation.
    QString told = answer == QLatin1String("time-out") ? WriteVerdict::noAnswerText() : QStringLiteral("失败");
    if (!page && action != QLatin1String("transfer"))
        told = QStringLiteral("会话“客服”：") + told;
    QTRY_COMPARE(m_boxes.texts, failureShown ? QStringList{told} : QStringList());
    if (!page)
        return;
    const QString label = page->findChild<QLabel *>(QStringLiteral("labelTitle"))->text();
    if (action == QLatin1String("rename") && name != QStringLiteral("主题房间"))
        QCOMPARE(label, name);
    else
        QVERIFY(label != QStringLiteral("新名称"));
}

// A transfer to a service organisation asked while another call of the page
// is out goes once that one was answered.
void tst_CMsgChatView::transferToOrganWhileAnotherCallIsOut()
{
    m_shell.staff = true;
    const QString id = QStringLiteral("tev_0_queued") + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms008"), KXJsonApiFake::Hold, reply(QStringLiteral("200")), 30));
    const QJsonObject user{{QStringLiteral("user"), QJsonObject{{QStringLiteral("buID"), QStringLiteral("202")}}}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/ofm039"), KXJsonApiFake::Json, reply(QStringLiteral("200"), user)));
    SessionPageWindows windows;
    windows.editChatTitle = [](QWidget *, const QString &, QString &title) {
        title = QStringLiteral("新名称");
        return true;
    };
    windows.chooseTransfer = [](QWidget *, const TransferRequest &, TransferChoice &choice) {
        choice.userIds = QStringList{QStringLiteral("7")};
        choice.kind = 1;
        return true;
    };
    SessionPageWindows::install(windows);
    CMsgChatView page(nullptr, id);

    page.on_pushButtonEditTitle_clicked(false);
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/rms008")).size(), 1);
    page.on_pushButtonTransferOrder_clicked(false);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(m_fake.requests(QStringLiteral("/trv2/ofm039")).isEmpty());

    QVERIFY(m_fake.release(QStringLiteral("/trv2/rms008")));
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/ofm039")).size(), 1);
    const auto records = [this] {
        QStringList chats;
        for (const auto &entry : m_rig.im->sent()) {
            if (entry.second.getType() == 15)
                chats << entry.first;
        }
        return chats;
    };
    QTRY_COMPARE(records().size(), 1);
    QCOMPARE(context()->GetSession(id)->getName(), QStringLiteral("新名称"));
    // The chat with the staff user only carried the record and goes a moment
    // later: it must be gone before the next case counts the sessions.
    const QString carrier = records().first();
    QTRY_VERIFY(!context()->GetSession(carrier));
}

// A colleague the server does not give (the user look-up fails) gets no
// chat and no record, and the user is told so once.
void tst_CMsgChatView::recordForUnknownColleagueIsTold()
{
    const QString id = QStringLiteral("organ_0_unknown") + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    SessionPageWindows windows;
    windows.chooseTransfer = [](QWidget *, const TransferRequest &, TransferChoice &choice) {
        choice.userIds = QStringList{QStringLiteral("909")};
        return true;
    };
    SessionPageWindows::install(windows);
    CMsgChatView page(nullptr, id);
    const int sessions = context()->GetSpecificList(QStringLiteral("Session")).size();
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);

    page.on_pushButtonTransferOrder_clicked(false);
    QTRY_COMPARE(m_boxes.texts, QStringList{userChatMissingText()});
    settle();
    QCOMPARE(m_boxes.texts.size(), 1);
    // The refused look-up is the transfer's to tell: the application's
    // report does not box it as well.
    int lookUps = 0;
    for (const QList<QVariant> &report : qAsConst(reports)) {
        const ApiResponseHeader header = report.at(0).value<ApiResponseHeader>();
        if (header.getUrl().contains(QLatin1String("oum114"))) {
            ++lookUps;
            QVERIFY(header.isToldByAction());
        }
    }
    QVERIFY(lookUps >= 1);
    QVERIFY(m_rig.im->sent().isEmpty());
    QCOMPARE(context()->GetSpecificList(QStringLiteral("Session")).size(), sessions);
}

// The duty member joins the session with the change and leaves it again when
// the room refused it.
void tst_CMsgChatView::refusedIndoorStaffLeavesTheSession()
{
    const QString id = QStringLiteral("tev_1_dutyrefused") + kDomain;
    ChatSession *session = addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    session->setDutyMap({{QStringLiteral("12"), QStringLiteral("203")}});
    CMsgChatView page(nullptr, id);

    m_rig.im->holdMemberChanges();
    page.onAddIndoorStaff();
    QVERIFY(ChatSession::getSession(id)->members().contains(QStringLiteral("203")));
    m_rig.im->releaseMemberChanges(false);
    QTRY_VERIFY(!ChatSession::getSession(id)->members().contains(QStringLiteral("203")));
    QTRY_COMPARE(m_boxes.texts, QStringList{QStringLiteral("添加聊天成员失败")});
}

// Room errors show the join prompt once while it is among the newest
// messages; an error of another room changes nothing.
void tst_CMsgChatView::joinPromptOnce()
{
    const QString id = QStringLiteral("tev_1_join") + kDomain;
    addRoom({id, {QStringLiteral("203")}, {QStringLiteral("100")}});
    CMsgChatView page(nullptr, id);
    const auto prompts = [id] {
        int count = 0;
        for (KXMessage *message : ChatSession::getSession(id)->getSortedMessages()) {
            const ChatMessage shown(*message);
            count += shown.getType() == 12 && shown.businessType().startsWith(QStringLiteral("muc_")) ? 1 : 0;
        }
        return count;
    };
    // A change the room refused leaves the user in it: no prompt.
    KXEventMessage refusedChange;
    refusedChange.setID(id);
    refusedChange.setOptionEnum(KXPlatformEvent::RoomRefusedChange);
    EventMessageReceiver::instance()->notifyUIEvent(KXPlatformEvent::RoomError, refusedChange);
    QCoreApplication::processEvents();
    QCOMPARE(prompts(), 0);
    QVERIFY(ChatSession::getSession(id)->members().contains(QStringLiteral("100")));
    for (const QString &room : {id, id, QStringLiteral("tev_1_other") + kDomain}) {
        KXEventMessage event;
        event.setID(room);
        EventMessageReceiver::instance()->notifyUIEvent(26, event);
    }
    QTRY_COMPARE(prompts(), 1);
    QTRY_VERIFY(!ChatSession::getSession(id)->members().contains(QStringLiteral("100")));
    QVERIFY(m_rig.im->sent().isEmpty());
}

// The customer-service room is whatever id the service names; its chat
// still reads 客服.
void tst_CMsgChatView::serviceRoomOfAnyIdIsTitled()
{
    QString serviceId;
    getServiceSession([&serviceId](const QString &id) { serviceId = id.isEmpty() ? QStringLiteral("-") : id; });
    QTRY_VERIFY(!serviceId.isEmpty());
    ChatSession *service = ChatSession::getSession(serviceId);
    QVERIFY(service);
    QCOMPARE(service->busiType(), SessionPlain);
    QVERIFY(isServiceSession(service->getID()));
    CMsgChatView page(nullptr, service->getID());
    QTRY_COMPARE(page.findChild<QLabel *>(QStringLiteral("labelTitle"))->text(), QStringLiteral("客服"));
}

// Every sensitive word a text holds sends its own prompt before the text,
// which is sent all the same.
void tst_CMsgChatView::sensitiveWordPrompts()
{
    SensitiveWord cash;
    cash.sensitiveWord = QStringLiteral("现金");
    cash.prompt = QStringLiteral("请勿现金交易");
    SensitiveWord account;
    account.sensitiveWord = QStringLiteral("私户");
    account.prompt = QStringLiteral("请勿转私户");
    SensitiveWord absent;
    absent.sensitiveWord = QStringLiteral("无关");
    absent.prompt = QStringLiteral("不会出现");
    DataContext::setSensitiveWords({cash, absent, account});
    const QString id = QStringLiteral("tev_1_words") + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("203")}});
    CMsgChatView page(nullptr, id);

    page.OnSendQuickReply(QStringLiteral("现金打到私户"));

    QStringList texts;
    for (const auto &entry : m_rig.im->sent())
        texts << ChatMessage(entry.second).getParam(QStringLiteral("text")).toString();
    QCOMPARE(texts, (QStringList{"请勿现金交易", "请勿转私户", "现金打到私户"}));
    DataContext::setSensitiveWords({});
}

// A room the server refused shows why, announces no conversation and gives
// the button back. A room the server made whose answer does not read is the
// client's all the same: shown, and never offered to be made again.
void tst_CMsgChatView::groupChat_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("told");

    QTest::newRow("refused") << KXApiTestTools::reply(QStringLiteral("500")) << false << "失败";
    QTest::newRow("a yes whose answer does not read")
            << KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1}) << true << WriteVerdict::unreadWriteText(true);
}

void tst_CMsgChatView::groupChat()
{
    QFETCH(QString, answer);
    QFETCH(bool, made);
    QFETCH(QString, told);
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms001"), KXJsonApiFake::Json, answer));
    SessionPageWindows windows;
    windows.chooseGroupChatUsers = [](QWidget *, const QStringList &, int, const QString &, QStringList &ids,
                                      QString &title) {
        ids = QStringList{QStringLiteral("202")};
        title = QStringLiteral("新主题");
        return true;
    };
    SessionPageWindows::install(windows);
    const QString id = QStringLiteral("organ_0_group") + kDomain;
    addRoom({id, {QStringLiteral("201")}, {QStringLiteral("100")}});
    CMsgChatView page(nullptr, id);
    QTRY_VERIFY(page.findChild<QAbstractButton *>(QStringLiteral("pushButtonGroupChat")));
    auto *button = page.findChild<QAbstractButton *>(QStringLiteral("pushButtonGroupChat"));

    button->click();
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/rms001")).size(), 1);
    QString shown;
    for (const auto &event : m_shell.events()) {
        if (event.first == IChatShell::ShowSession)
            shown = event.second;
    }
    QCOMPARE(!shown.isEmpty(), made);
    if (made)
        QVERIFY(ChatSession::getSession(shown));
    // Told once: the server's words, or that the room was made.
    QTRY_COMPARE(m_boxes.texts, QStringList{told});
}

QTEST_MAIN(tst_CMsgChatView)
#include "tst_CMsgChatView.moc"
