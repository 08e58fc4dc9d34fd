#include "business/chat/CMsgChatList.h"

#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/widgets/CReadFailedLine.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/chat/KXChatListTestRig.h"
#include "ui/CKXList.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QtTest>

// What the conversation list asks the server for: the stick organisation
// after an agent update, the rooms' details (bounded, and dropped with the
// list), and the staff's service rooms, answered while the window runs on.
class tst_ChatListRequests : public QObject, private KXChatListTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void agentUpdateAsksForStickOrgan_data();
    void agentUpdateAsksForStickOrgan();
    void detailTasksBounded();
    void staffServiceRooms_data();
    void staffServiceRooms();
    void failedStaffRoomsReadSaysSoInTheList();
};

void tst_ChatListRequests::initTestCase()
{
    setUp();
}

void tst_ChatListRequests::init()
{
    resetCase();
}

void tst_ChatListRequests::cleanup()
{
    finishCase();
}

void tst_ChatListRequests::agentUpdateAsksForStickOrgan_data()
{
    QTest::addColumn<int>("organId");
    QTest::addColumn<bool>("rowAdded");
    QTest::newRow("organisation 9") << 9 << true;
    QTest::newRow("organisation 0") << 0 << false;
}

void tst_ChatListRequests::agentUpdateAsksForStickOrgan()
{
    QFETCH(int, organId);
    QFETCH(bool, rowAdded);
    const QJsonObject organ{{QStringLiteral("id"), organId}, {QStringLiteral("organAbbr"), QStringLiteral("顺达")}};
    QVERIFY(m_fake.setRoute(kStickOrganPath, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("organ"), organ},
                                                                                     {QStringLiteral("role"), 1}})));
    CMsgChatList list;
    EventMessageReceiver::instance()->notifyUIEvent(IChatShell::AgentUpdated, KXEventMessage());
    QTRY_COMPARE(m_fake.requests(kStickOrganPath).size(), 1);
    if (rowAdded) {
        QTRY_VERIFY(list.getStickOrganItem());
        QCOMPARE(visibleRows(list), QStringList({"#4", "#5"}));
        QCOMPARE(DataContext::getStickOrgan().organ.organAbbr, QStringLiteral("顺达"));
    } else {
        // Nothing to wait for: give the reply a moment and see no row.
        QVERIFY(!QTest::qWaitFor([&list] { return list.getStickOrganItem() != nullptr; }, 300));
    }
}

void tst_ChatListRequests::detailTasksBounded()
{
    for (int n = 0; n < 20; ++n)
        addSession(QStringLiteral("tev_1_d%1").arg(n) + kDomain, 1000 + n);
    {
        MsgChatListSettings settings;
        settings.detailDelayMs = 10;
        CMsgChatList list(nullptr, settings);
        QTRY_COMPARE(list.detailTasksQueued(), 0);
        QCOMPARE(m_fake.requests(kRoomDetailPath).size(), 15);

        // After a scroll, the visible rows without details load theirs.
        list.resize(261, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.list()->scrollToBottom();
        QTRY_COMPARE(m_fake.requests(kRoomDetailPath).size(), 20);
    }
    // Tasks still waiting when the list goes are dropped: one pool thread,
    // held by the first request.
    for (int n = 20; n < 40; ++n)
        addSession(QStringLiteral("tev_1_d%1").arg(n) + kDomain, 1000 + n);
    QVERIFY(m_fake.setRoute(kRoomDetailPath, KXJsonApiFake::Hang, KXApiTestTools::reply(QStringLiteral("500")), 1));
    const int before = m_fake.requests(kRoomDetailPath).size();
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    {
        CMsgChatList list;
        QVERIFY(list.detailTasksQueued() > 0);
    }
    QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    QVERIFY(m_fake.requests(kRoomDetailPath).size() - before <= 1);
}

void tst_ChatListRequests::staffServiceRooms_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("answered late") << false;
    QTest::newRow("list closed before the answer") << true;
}

// The staff's list comes from the server: the list is made at once and the
// window thread's loop turns while the server waits; the rooms' parameters
// are written on this thread, and a new room's last time (milliseconds, as
// the server gives it) sorts it among the others. A list closed meanwhile
// applies nothing.
void tst_ChatListRequests::staffServiceRooms()
{
    QFETCH(bool, closed);
    const QString row = closed ? QStringLiteral("closed") : QStringLiteral("late");
    const QString held = QStringLiteral("tev_2_held_") + row + kDomain;
    const QString fresh = QStringLiteral("tev_2_fresh_") + row + kDomain;
    addSession(held, 1700000003000);
    const auto room = [](const QString &id, const QString &nick, qint64 time) {
        return QJsonObject{{QStringLiteral("roomId"), id},
                           {QStringLiteral("nickName"), nick},
                           {QStringLiteral("organAbbr"), QStringLiteral("客户")},
                           {QStringLiteral("userLastMsgTime"), time},
                           {QStringLiteral("csLastMsgTime"), time - 500}};
    };
    const QString reply = KXApiTestTools::reply(
            QStringLiteral("200"), QJsonObject{{QStringLiteral("list"), QJsonArray{room(held, QStringLiteral("甲"), 1700000001000),
                                                                                  room(fresh, QStringLiteral("乙"), 1700000005000)}}});
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/cs011"), KXJsonApiFake::Hang, reply, 2));
    DataContext::setServiceStaff(true);
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    {
        CMsgChatList list;
        QVERIFY(visibleRows(list).isEmpty());
        QTRY_VERIFY(ticked);
        QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/cs011")).size(), 1);
        QVERIFY(visibleRows(list).isEmpty()); // the server still waits
        if (!closed) {
            QTRY_COMPARE_WITH_TIMEOUT(visibleRows(list), QStringList({fresh, held}), 15000);
            QCOMPARE(ChatSession::getSession(fresh)->getLastTime(), quint64(1700000005000));
            QCOMPARE(ChatSession::getSession(held)->nick(), QStringLiteral("甲"));
        }
    }
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    DataContext::setServiceStaff(false);
    QCOMPARE(ChatSession::getSession(fresh) != nullptr, !closed);
    QCOMPARE(ChatSession::getSession(held)->nick(), closed ? QString() : QStringLiteral("甲"));
}

// A staff member's rooms that could not be read left the list empty
// without a word; now the list says so above its rows and its link reads
// them again.
void tst_ChatListRequests::failedStaffRoomsReadSaysSoInTheList()
{
    const QString path = QStringLiteral("/trv2/cs011");
    const QString id = QStringLiteral("tev_2_after_failure") + kDomain;
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    DataContext::setServiceStaff(true);
    {
        CMsgChatList list;
        auto *line = list.findChild<CReadFailedLine *>(QStringLiteral("sessionsReadFailed"));
        QVERIFY(line);
        QTRY_VERIFY(!line->isHidden());
        QCOMPARE(line->text(), QStringLiteral("会话列表加载失败：失败"));
        QVERIFY(visibleRows(list).isEmpty());

        const QJsonObject room{{QStringLiteral("roomId"), id},
                               {QStringLiteral("nickName"), QStringLiteral("丙")},
                               {QStringLiteral("userLastMsgTime"), qint64(1700000009000)}};
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                                KXApiTestTools::reply(QStringLiteral("200"),
                                                      QJsonObject{{QStringLiteral("list"), QJsonArray{room}}})));
        line->retryButton()->click();
        QTRY_COMPARE(visibleRows(list), QStringList{id});
        QVERIFY(line->isHidden());
    }
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    DataContext::setServiceStaff(false);
}

QTEST_MAIN(tst_ChatListRequests)
#include "tst_ChatListRequests.moc"
