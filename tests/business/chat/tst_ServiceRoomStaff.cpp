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
#include "tests/business/chat/KXChatViewTestRig.h"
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

class tst_ServiceRoomStaff : public QObject, private KXChatViewTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void staffRequest_data();
    void staffRequest();
    void staffRequestDoesNotHoldTheWindow();
    void indoorStaffJoinsWithoutWaiting();
    void transfer_data();
    void transfer();
    void leaveServiceRoom_data();
    void leaveServiceRoom();
    void transferToOrganWhileAnotherCallIsOut();
    void refusedIndoorStaffLeavesTheSession();
};

void tst_ServiceRoomStaff::initTestCase()
{
    setUp();
}

void tst_ServiceRoomStaff::init()
{
    resetCase();
}

void tst_ServiceRoomStaff::cleanup()
{
    finishCase();
}

void tst_ServiceRoomStaff::staffRequest_data()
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
void tst_ServiceRoomStaff::staffRequest()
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
void tst_ServiceRoomStaff::staffRequestDoesNotHoldTheWindow()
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
void tst_ServiceRoomStaff::indoorStaffJoinsWithoutWaiting()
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

void tst_ServiceRoomStaff::transfer_data()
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

void tst_ServiceRoomStaff::transfer()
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

void tst_ServiceRoomStaff::leaveServiceRoom_data()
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
void tst_ServiceRoomStaff::leaveServiceRoom()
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

// A transfer to a service organisation asked while another call of the page
// is out goes once that one was answered.
void tst_ServiceRoomStaff::transferToOrganWhileAnotherCallIsOut()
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

// The duty member joins the session with the change and leaves it again when
// the room refused it.
void tst_ServiceRoomStaff::refusedIndoorStaffLeavesTheSession()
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

QTEST_MAIN(tst_ServiceRoomStaff)
#include "tst_ServiceRoomStaff.moc"
