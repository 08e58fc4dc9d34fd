#include "business/chat/CMsgChatList.h"
#include "business/conversation/ListedSessions.h"

#include "business/chat/ChatListItemWidget.h"
#include "business/chat/CStickMsgItem.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/widgets/KXAvatar.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/KXUserPictures.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kDomain = QStringLiteral("@muc.kx.test");
const QString kStickOrganPath = QStringLiteral("/trv2/ofm027");
const QString kServiceRoomPath = QStringLiteral("/trv2/cs001");
const QString kRoomDetailPath = QStringLiteral("/trv2/rms002");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

ChatSession *addSession(const QString &id, quint64 lastTime, bool hidden = false, int subType = 0, unsigned unread = 0)
{
    ChatSession session;
    session.setID(id);
    session.setName(QStringLiteral("name of ") + id);
    session.setLastTime(lastTime);
    session.setIsHidden(hidden);
    session.setInc(unread);
    if (subType)
        session.setSubType(subType);
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

QString organId(int n)
{
    return QStringLiteral("organ_0_12_%1_5_%2").arg(n).arg(n + 40) + kDomain;
}

// Session ids of the visible rows in row order; the fixed rows as "#4", "#5".
QStringList visibleRows(CMsgChatList &list)
{
    QStringList rows;
    for (int i = 0; i < list.list()->count(); ++i) {
        auto *item = static_cast<CKXListItem *>(list.list()->item(i));
        if (item->isHidden())
            continue;
        const int type = item->getItemType();
        rows << ((type == 4 || type == 5) ? QStringLiteral("#%1").arg(type) : item->getSessionID());
    }
    return rows;
}

// Shows the list at the width of the message page and returns the row
// widget of the session once the list has made it.
QWidget *shownRowWidget(CMsgChatList &list, const QString &id)
{
    list.resize(261, 300);
    list.show();
    if (!QTest::qWaitForWindowExposed(&list))
        return nullptr;
    CKXListItem *row = list.findSessionItem(id);
    if (!row || !QTest::qWaitFor([row] { return qobject_cast<ChatListItemWidget *>(row->getWidget()) != nullptr; }))
        return nullptr;
    return row->getWidget();
}

void clearSessions()
{
    for (void *object : context()->GetSpecificList(QStringLiteral("Session")))
        context()->OnDeleteSession(static_cast<KXSession *>(object));
}

} // namespace

Q_DECLARE_METATYPE(CKXListItem *)

class tst_CMsgChatList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listedSessions_data();
    void listedSessions();
    void orderStickThenRecency();
    void pinnedRowKeepsDarkText();
    void unreadTotal();
    void search_data();
    void search();
    void sessionStateEvents_data();
    void sessionStateEvents();
    void newMessageReopensUnlessOwn();
    void sessionAddedAndShown();
    void agentUpdateAsksForStickOrgan_data();
    void agentUpdateAsksForStickOrgan();
    void pushRows();
    void closeCurrentSession();
    void contextMenu();
    void detailTasksBounded();
    void unknownSessionsFiledOnce();
    void rowWidgetTexts();
    void rowTitleTipFollowsTheShownTitle();
    void rowWidgetShowsPeerTextAsText_data();
    void rowWidgetShowsPeerTextAsText();
    void avatarUsers_data();
    void avatarUsers();
    void roomRowShowsMembersPictures_data();
    void roomRowShowsMembersPictures();
    void snapshotProvider();
    void rowLookupFollowsTheList();
    void staffServiceRooms_data();
    void staffServiceRooms();

private:
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_CMsgChatList::initTestCase()
{
    qRegisterMetaType<CKXListItem *>();
    QVERIFY(m_rig.start(m_dir.path()));
    EventMessageReceiver::instance();
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
}

void tst_CMsgChatList::init()
{
    QVERIFY(m_fake.reset());
    const QString failed = KXApiTestTools::reply(QStringLiteral("500"));
    for (const QString &path : {kStickOrganPath, kServiceRoomPath, kRoomDetailPath, QStringLiteral("/trv2/oum114")})
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, failed));
    KXConfiger::instance()->setSingleGroup(QString());
    DataContext::setStickOrgan(ServiceOrganInfo());
    m_rig.shell.clear();
}

void tst_CMsgChatList::cleanup()
{
    // Pool tasks of the test (details, lookups) finish before their sessions go.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    clearSessions();
    QCoreApplication::processEvents();
}

void tst_CMsgChatList::listedSessions_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("subType");
    QTest::addColumn<bool>("singleGroup");
    QTest::addColumn<bool>("listed");

    const QString room = QStringLiteral("tev_1_r1") + kDomain;
    QTest::newRow("organisation chat") << organId(1) << false << 0 << false << true;
    QTest::newRow("closed organisation chat") << organId(1) << true << 0 << false << false;
    QTest::newRow("room") << room << false << 0 << false << true;
    QTest::newRow("group room") << QStringLiteral("tev_3_9_r2") + kDomain << false << 0 << false << true;
    QTest::newRow("union chat") << QStringLiteral("union_9_12_7_5_30") + kDomain << false << 0 << false << true;
    QTest::newRow("unclassified room") << QStringLiteral("plain") + kDomain << false << 0 << false << false;
    QTest::newRow("service room") << QStringLiteral("tev_0_s1") + kDomain << false << 0 << false << false;
    QTest::newRow("service room, single group") << QStringLiteral("tev_0_s1") + kDomain << false << 0 << true << true;
    QTest::newRow("group service room") << QStringLiteral("tev_4_9_s2") + kDomain << false << 0 << false << true;
    QTest::newRow("group service room, single group") << QStringLiteral("tev_4_9_s2") + kDomain << false << 0 << true
                                                      << false;
    QTest::newRow("notices of a kind") << QStringLiteral("pushSession_100") << false << 100 << false << true;
    QTest::newRow("notices without kind") << QStringLiteral("pushSession_x") << false << 0 << false << false;
}

void tst_CMsgChatList::listedSessions()
{
    QFETCH(QString, id);
    QFETCH(bool, hidden);
    QFETCH(int, subType);
    QFETCH(bool, singleGroup);
    QFETCH(bool, listed);
    KXConfiger::instance()->setSingleGroup(singleGroup ? QStringLiteral("9") : QString());
    addSession(id, 1000, hidden, subType);
    CMsgChatList list;
    QCOMPARE(list.findSessionItem(id) != nullptr, listed);
}

void tst_CMsgChatList::orderStickThenRecency()
{
    addSession(organId(1), 1700000001000);
    addSession(organId(2), 1700000003000);
    addSession(organId(3), 1700000002000);
    CMsgChatList list;
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(2), organId(3), organId(1)}));

    // Pinned rows go under the fixed rows, the latest pinned first.
    for (int n : {1, 3}) {
        list.list()->setCurrentItem(list.findSessionItem(organId(n)));
        list.OnSetStick();
    }
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(3), organId(1), organId(2)}));
    list.list()->setCurrentItem(list.findSessionItem(organId(3)));
    list.OnCancelStick();
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(1), organId(2), organId(3)}));

    // Activity moves a row to the top of the unpinned rows only.
    list.list()->setListItemMsgTop(list.list()->row(list.findSessionItem(organId(3))));
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(1), organId(3), organId(2)}));
}

void tst_CMsgChatList::pinnedRowKeepsDarkText()
{
    ChatSession *session = addSession(organId(1), 1000);
    session->setName(QStringLiteral("HHHH WWWW"));
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, organId(1));
    QVERIFY(widget);
    list.list()->setCurrentItem(list.findSessionItem(organId(1)));
    list.OnSetStick();
    QVERIFY(widget->findChild<QLabel *>(QStringLiteral("mask"))->isVisible());

    // The title's strokes stay nearly as dark as on an unpinned row (#222222).
    auto *title = widget->findChild<QLabel *>(QStringLiteral("title"));
    const QImage picture = widget->grab().toImage();
    const QRect area(title->mapTo(widget, QPoint(0, 0)), title->size());
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = qMin(darkest, qGray(picture.pixel(x, y)));
    }
    QVERIFY2(darkest < 80, qPrintable(QString::number(darkest)));
}

void tst_CMsgChatList::unreadTotal()
{
    addSession(organId(1), 3000, false, 0, 2);
    addSession(organId(2), 2000, false, 0, 5);
    addSession(organId(3), 1000, true, 0, 7); // closed: not counted
    addSession(QStringLiteral("pushSession_300"), 500, false, 300, 1);
    CMsgChatList list;
    QCOMPARE(list.getTotalUnreadCount(), 8);
    list.findSessionItem(organId(2))->setHidden(true); // hidden by a search
    QCOMPARE(list.getTotalUnreadCount(), 3);
}

void tst_CMsgChatList::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    // Sessions: 1 "Alpha Parts" / abbreviation "north" / union "east";
    // 2 "beta" / "alpha depot"; 3 closed "alpha"; notices "系统消息".
    const QString notices = QStringLiteral("pushSession_300");
    QTest::newRow("nothing typed") << QString() << QStringList({organId(1), organId(2), notices});
    QTest::newRow("one word in two names") << "alpha" << QStringList({organId(1), organId(2)});
    QTest::newRow("upper case finds lower") << "BETA" << QStringList({organId(2)});
    QTest::newRow("two words in one text") << "alpha parts" << QStringList({organId(1)});
    QTest::newRow("two words in two texts") << "north east" << QStringList();
    QTest::newRow("abbreviation") << "depot" << QStringList({organId(2)});
    QTest::newRow("union name") << "east" << QStringList({organId(1)});
    QTest::newRow("notice title") << "系统" << QStringList({notices});
    QTest::newRow("pattern characters are text") << "a.*" << QStringList();
    QTest::newRow("trailing space") << "beta " << QStringList({organId(2)});
}

void tst_CMsgChatList::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    ChatSession *first = addSession(organId(1), 3000);
    first->setName(QStringLiteral("Alpha Parts"));
    first->setOrganShotName(QStringLiteral("north"));
    first->setUnionName(QStringLiteral("east"));
    ChatSession *second = addSession(organId(2), 2000);
    second->setName(QStringLiteral("beta"));
    second->setOrganShotName(QStringLiteral("alpha depot"));
    addSession(organId(3), 1000)->setName(QStringLiteral("alpha"));
    addSession(QStringLiteral("pushSession_300"), 500, false, 300);
    CMsgChatList list;
    ChatSession::getSession(organId(3))->setIsHidden(true);
    list.searchEdit()->setText(QStringLiteral("zzz"));
    list.searchEdit()->setText(text);
    QStringList rows = visibleRows(list);
    rows.removeAll(QStringLiteral("#4"));
    QCOMPARE(rows, shown);
}

void tst_CMsgChatList::sessionStateEvents_data()
{
    QTest::addColumn<uint>("event");
    QTest::newRow("message updated") << uint(KXPlatformEvent::MessageUpdated);
    QTest::newRow("name changed") << uint(KXPlatformEvent::SessionNameChanged);
    QTest::newRow("members changed") << uint(KXPlatformEvent::SessionMembersChanged);
    QTest::newRow("session updated") << uint(KXPlatformEvent::SessionDataChanged);
}

void tst_CMsgChatList::sessionStateEvents()
{
    QFETCH(uint, event);
    ChatSession *session = addSession(organId(1), 1000);
    CMsgChatList list;
    session->setIsHidden(true);
    KXEventMessage message;
    message.setID(QStringLiteral("unknown"));
    list.onEventMessage(event, message);
    QVERIFY(!list.findSessionItem(organId(1))->isHidden());
    message.setID(organId(1));
    list.onEventMessage(event, message);
    QVERIFY(list.findSessionItem(organId(1))->isHidden());
}

void tst_CMsgChatList::newMessageReopensUnlessOwn()
{
    addSession(organId(1), 2000);
    ChatSession *closed = addSession(organId(2), 1000, true);
    const QString unclassified = QStringLiteral("plain") + kDomain;
    addSession(unclassified, 500);
    CMsgChatList list;
    QSignalSpy unread(&list, &CMsgChatList::sg_notifyMsgNumber);
    QVERIFY(!list.findSessionItem(organId(2)));

    const auto post = [](const QString &id, const QString &sessionId, const QString &sender) {
        KXMessage message;
        message.setID(id);
        message.setSessionId(sessionId);
        message.setSenderId(sender);
        context()->OnAddMessage(message, true);
    };
    // Sent by the user from another client: stays closed. The events arrive
    // in order, so once the next one is handled this one was too.
    // A room of no known kind gets no row either.
    post(QStringLiteral("m-own"), organId(2), QStringLiteral("100"));
    post(QStringLiteral("m-unclassified"), unclassified, QStringLiteral("201"));
    post(QStringLiteral("m-marker"), organId(1), QStringLiteral("201"));
    QTRY_COMPARE(unread.size(), 1);
    QVERIFY(closed->isHidden());
    QVERIFY(!list.findSessionItem(organId(2)));
    QVERIFY(!list.findSessionItem(unclassified));

    post(QStringLiteral("m-other"), organId(2), QStringLiteral("201"));
    QTRY_COMPARE(unread.size(), 2);
    QVERIFY(!closed->isHidden());
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(2), organId(1)}));
    QCOMPARE(list.getTotalUnreadCount(), 2);
}

void tst_CMsgChatList::sessionAddedAndShown()
{
    addSession(organId(1), 1000);
    CMsgChatList list;
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    const auto added = [&events] {
        int count = 0;
        for (const QList<QVariant> &event : qAsConst(events))
            count += event.first().toUInt() == KXPlatformEvent::SessionAdded;
        return count;
    };
    addSession(organId(2), 500);
    // Not listed: a customer-service room outside the single-group edition,
    // a room of no known kind, a closed conversation.
    addSession(QStringLiteral("tev_0_s1") + kDomain, 500);
    addSession(QStringLiteral("plain") + kDomain, 500);
    addSession(organId(3), 100, true);
    QTRY_COMPARE(added(), 4);
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(2), organId(1)}));
    QVERIFY(!list.findSessionItem(organId(3)));

    // Showing a conversation adds its row when missing, reopens it and
    // makes it current.
    QSignalSpy clicked(&list, &CMsgChatList::sg_chatItemClicked);
    KXEventMessage show;
    show.setID(organId(3));
    EventMessageReceiver::instance()->notifyUIEvent(IChatShell::ShowSession, show);
    QCOMPARE(clicked.size(), 1);
    CKXListItem *row = list.findSessionItem(organId(3));
    QVERIFY(row);
    QCOMPARE(clicked.first().first().value<CKXListItem *>(), row);
    QCOMPARE(list.currentListItem(), row);
    QVERIFY(!ChatSession::getSession(organId(3))->isHidden());
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(3), organId(2), organId(1)}));
}

void tst_CMsgChatList::agentUpdateAsksForStickOrgan_data()
{
    QTest::addColumn<int>("organId");
    QTest::addColumn<bool>("rowAdded");
    QTest::newRow("organisation 9") << 9 << true;
    QTest::newRow("organisation 0") << 0 << false;
}

void tst_CMsgChatList::agentUpdateAsksForStickOrgan()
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

void tst_CMsgChatList::pushRows()
{
    addSession(organId(1), 1000);
    CMsgChatList list;
    QSignalSpy unread(&list, &CMsgChatList::sg_notifyMsgNumber);
    PushMessage other;
    other.noticeType = 400;
    list.on_pushMessage(other);
    QCOMPARE(unread.size(), 1);
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(1)}));

    PushMessage system;
    system.noticeType = 300;
    list.on_pushMessage(system);
    QCOMPARE(unread.size(), 2);
    QVERIFY(ChatSession::getSession(QStringLiteral("pushSession_300")));
    QCOMPARE(visibleRows(list), QStringList({"#4", QStringLiteral("pushSession_300"), organId(1)}));

    // A closed notice conversation comes back with its next notice.
    ChatSession::getSession(QStringLiteral("pushSession_300"))->setIsHidden(true);
    list.findSessionItem(QStringLiteral("pushSession_300"))->setHidden(true);
    list.on_pushMessage(system);
    QVERIFY(!ChatSession::getSession(QStringLiteral("pushSession_300"))->isHidden());
    QCOMPARE(visibleRows(list), QStringList({"#4", QStringLiteral("pushSession_300"), organId(1)}));
}

void tst_CMsgChatList::closeCurrentSession()
{
    addSession(organId(1), 2000, false, 0, 4);
    addSession(organId(2), 1000, false, 0, 3);
    CMsgChatList list;
    QCOMPARE(list.getTotalUnreadCount(), 7);
    QSignalSpy closed(&list, &CMsgChatList::sg_closeSession);
    CKXListItem *row = list.findSessionItem(organId(1));
    list.list()->setCurrentItem(row);
    list.OnCloseSession();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().first().value<CKXListItem *>(), row);
    ChatSession *session = ChatSession::getSession(organId(1));
    QVERIFY(session->isHidden());
    QCOMPARE(session->getInc(), 0u);
    QTRY_VERIFY(row->isHidden()); // through the session-name event
    QCOMPARE(list.getTotalUnreadCount(), 3);
}

void tst_CMsgChatList::contextMenu()
{
    addSession(organId(1), 1000);
    CMsgChatList list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    struct Case
    {
        CKXListItem *row;
        bool pinned;
        QStringList actions;
        int height;
    };
    CKXListItem *row = list.findSessionItem(organId(1));
    const QList<Case> cases = {
        {row, false, {QStringLiteral("置顶"), QString(), QStringLiteral("关闭会话")}, 60},
        {row, true, {QStringLiteral("取消置顶"), QString(), QStringLiteral("关闭会话")}, 60},
        {list.getServiceItem(), false, {}, 0},
    };
    for (const Case &c : cases) {
        if (c.pinned) {
            list.list()->setCurrentItem(c.row);
            list.OnSetStick();
        }
        list.OnCustomContextMenuRequested(list.list()->visualItemRect(c.row).center());
        auto *menu = list.findChild<QMenu *>();
        if (c.actions.isEmpty()) {
            QVERIFY(!menu);
            continue;
        }
        QVERIFY(menu);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text();
        QCOMPARE(texts, c.actions);
        QCOMPARE(menu->size(), QSize(80, c.height));
        delete menu;
    }
    list.addStickOrganItem();
    list.OnCustomContextMenuRequested(list.list()->visualItemRect(list.getStickOrganItem()).center());
    auto *menu = list.findChild<QMenu *>();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QVERIFY(menu->actions().first()->isSeparator());
    QCOMPARE(menu->size(), QSize(80, 30));
    delete menu;
}

void tst_CMsgChatList::detailTasksBounded()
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

void tst_CMsgChatList::unknownSessionsFiledOnce()
{
    auto *known = addSession(organId(1), 1000);
    auto *fresh = new ChatSession;
    fresh->setID(organId(2));
    fresh->setLastTime(2000);
    auto *twin = new ChatSession;
    twin->setID(organId(2));
    CMsgChatList list;
    list.loadSessions({known, fresh, fresh, twin});
    ChatSession *stored = ChatSession::getSession(organId(2));
    QVERIFY(stored);
    QCOMPARE(stored->getLastTime(), quint64(2000));
    QCOMPARE(ChatSession::getSession(organId(1)), known);
}

void tst_CMsgChatList::rowWidgetTexts()
{
    ChatSession *session = addSession(organId(1), 1000);
    session->setLastMsgDesc(QStringLiteral("first\r\nsecond"));
    session->setName(QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长的名字"));
    session->setUnionName(QStringLiteral("华东联盟"));
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, organId(1));
    QVERIFY(widget);
    auto label = [widget](const char *name) { return widget->findChild<QLabel *>(QLatin1String(name)); };

    for (unsigned count : {0u, 7u, 150u}) {
        session->setInc(count);
        widget->repaint();
        QCOMPARE(label("badge")->isHidden(), count == 0);
        if (count)
            QCOMPARE(label("badge")->text(), QString::number(count));
    }
    QCOMPARE(shownToolTip(label("lastMessage")->toolTip()), QStringLiteral("firstsecond"));
    QVERIFY(label("title")->text().endsWith(QChar(0x2026)));
    QCOMPARE(shownToolTip(label("title")->toolTip()), session->getName());
    QVERIFY(!label("unionName")->isHidden());
    QCOMPARE(label("unionName")->text(), QStringLiteral("华东联盟"));
}

// A row widget is reused for other titles: a title shown whole leaves no tip
// of the one shown before.
void tst_CMsgChatList::rowTitleTipFollowsTheShownTitle()
{
    ChatSession *session = addSession(organId(1), 1000);
    const QString longName = QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长的名字");
    session->setName(longName);
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, organId(1));
    QVERIFY(widget);
    QLabel *title = widget->findChild<QLabel *>(QStringLiteral("title"));
    widget->repaint();
    QCOMPARE(shownToolTip(title->toolTip()), longName);

    session->setName(QStringLiteral("短名"));
    widget->repaint();
    QCOMPARE(title->text(), QStringLiteral("短名"));
    QCOMPARE(title->toolTip(), QString());

    session->setName(longName);
    widget->repaint();
    QCOMPARE(shownToolTip(title->toolTip()), longName);
}

void tst_CMsgChatList::rowWidgetShowsPeerTextAsText_data()
{
    QTest::addColumn<QString>("peerText");
    QTest::newRow("heading") << QStringLiteral("<h1>大标题</h1>");
    QTest::newRow("local picture") << QStringLiteral("<img src='file:///etc/passwd'>");
    QTest::newRow("link and entity") << QStringLiteral("<a href='https://x.example'>点</a> &amp;");
}

void tst_CMsgChatList::rowWidgetShowsPeerTextAsText()
{
    // A peer names the conversation, writes the last message and the union.
    QFETCH(QString, peerText);
    ChatSession *session = addSession(organId(1), 1000);
    session->setName(peerText + QStringLiteral(" 一个很长很长很长很长很长很长很长很长很长很长很长的名字"));
    session->setLastMsgDesc(peerText);
    session->setUnionName(peerText);
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, organId(1));
    QVERIFY(widget);
    widget->repaint();
    auto label = [widget](const char *name) { return widget->findChild<QLabel *>(QLatin1String(name)); };
    for (const char *name : {"title", "lastMessage", "unionName"})
        QCOMPARE(label(name)->textFormat(), Qt::PlainText);
    QCOMPARE(label("unionName")->text(), peerText);
    QCOMPARE(shownToolTip(label("lastMessage")->toolTip()).remove(QLatin1Char('\n')), peerText);
    QCOMPARE(shownToolTip(label("title")->toolTip()), session->getName());
}

void tst_CMsgChatList::avatarUsers_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("admins");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("shown");

    const QString room = QStringLiteral("tev_1_a") + kDomain;
    QTest::newRow("room without admins") << room << QStringList() << QStringList({"a", "b", "c"})
                                         << QStringList({"a", "b"});
    QTest::newRow("room with one admin") << room << QStringList({"a"}) << QStringList({"a", "x", "y"})
                                         << QStringList({"a", "x"});
    QTest::newRow("room with two admins") << room << QStringList({"a", "b"}) << QStringList({"a", "b", "c"})
                                          << QStringList({"a", "b"});
    QTest::newRow("chat the user administers") << organId(1) << QStringList({"100", "201"}) << QStringList()
                                               << QStringList({"peer"});
    QTest::newRow("chat the user watches") << organId(1) << QStringList({"201", "202"}) << QStringList()
                                           << QStringList({"201", "202"});
    QTest::newRow("service room") << QStringLiteral("tev_0_s") + kDomain << QStringList({"201"}) << QStringList()
                                  << QStringList({"peer"});
    QTest::newRow("unclassified") << QStringLiteral("plain") + kDomain << QStringList({"201"}) << QStringList()
                                  << QStringList();
}

void tst_CMsgChatList::avatarUsers()
{
    QFETCH(QString, id);
    QFETCH(QStringList, admins);
    QFETCH(QStringList, members);
    QFETCH(QStringList, shown);
    ChatSession *session = addSession(id, 1000);
    session->setBuid(QStringLiteral("peer"));
    for (const QString &member : members)
        session->addUser(member);
    for (const QString &admin : admins)
        session->addAdmin(admin);
    QCOMPARE(ChatListItemWidget::avatarUsers(id), shown);
}

void tst_CMsgChatList::roomRowShowsMembersPictures_data()
{
    QTest::addColumn<int>("firstId");
    QTest::addColumn<bool>("lastRunLeftThem");
    // Users new to the context in each row, as after a restart.
    QTest::newRow("a first start: no pictures on disk") << 61 << false;
    QTest::newRow("a later start: the pictures the last run fetched") << 63 << true;
}

// After a restart the context knows a room's members only from the room's
// details. The row shows the store's picture of each, as painted on the
// screen (not the drawn letter), whether or not an earlier run left the files.
void tst_CMsgChatList::roomRowShowsMembersPictures()
{
    QFETCH(int, firstId);
    QFETCH(bool, lastRunLeftThem);
    KXUserPictures pictures;
    QVERIFY(pictures.start());
    const QList<QColor> colours{Qt::red, Qt::green};
    QJsonArray members;
    for (int i = 0; i < colours.size(); ++i) {
        const int dbId = firstId + i;
        const QString buId = QStringLiteral("u%1").arg(dbId);
        QVERIFY(!context()->GetUser(buId));
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(colours.at(i));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        QVERIFY(pictures.put(dbId, png, lastRunLeftThem));
        members.append(QJsonObject{{QStringLiteral("buId"), buId},
                                   {QStringLiteral("userId"), dbId},
                                   {QStringLiteral("organId"), 30 + i},
                                   {QStringLiteral("nickName"), i == 0 ? QStringLiteral("小王") : QStringLiteral("小李")},
                                   {QStringLiteral("organAbbr"), QStringLiteral("org%1").arg(30 + i)},
                                   {QStringLiteral("isDomains"), 0},
                                   {QStringLiteral("mode"), 0}});
    }
    const QJsonObject info{{QStringLiteral("title"), QStringLiteral("配件询价群")}};
    QVERIFY(m_fake.setRoute(kRoomDetailPath, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("info"), info},
                                                                                     {QStringLiteral("list"), members}})));

    const QString room = QStringLiteral("tev_1_p%1").arg(firstId) + kDomain;
    addSession(room, 1000);
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, room);
    QVERIFY(widget);
    auto *avatar = widget->findChild<KXAvatar *>();
    QVERIFY(avatar);
    // What the screen shows in each member's cell, left of the middle, where
    // a drawn letter leaves the tile's own colour.
    const auto shown = [avatar] {
        const QImage screen = avatar->screen()->grabWindow(avatar->window()->winId()).toImage();
        const QPoint first = avatar->mapTo(avatar->window(), QPoint(4, avatar->height() / 2));
        return QList<QColor>{screen.pixelColor(first), screen.pixelColor(first + QPoint(avatar->width() / 2, 0))};
    };
    QTRY_COMPARE_WITH_TIMEOUT(shown(), colours, 10000);
}

void tst_CMsgChatList::snapshotProvider()
{
    addSession(organId(1), 3000);
    addSession(organId(2), 2000);
    addSession(QStringLiteral("pushSession_300"), 1000, false, 300);
    {
        CMsgChatList list;
        QVERIFY(hasListedSessions());
        list.list()->setCurrentItem(list.findSessionItem(organId(2)));
        list.OnSetStick();
        const QList<ChatSession *> sessions = ::listedSessions();
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.first()->getID(), organId(1));
    }
    QVERIFY(!hasListedSessions());
}


// Rows are found through an index: a row taken out, deleted or given another
// conversation is never handed out for the old one.
void tst_CMsgChatList::rowLookupFollowsTheList()
{
    for (int n : {1, 2, 3})
        addSession(organId(n), 1700000000000 + n);
    CMsgChatList list;
    CKXListItem *first = list.findSessionItem(organId(1));
    QVERIFY(first);
    QCOMPARE(first->getSessionID(), organId(1));

    delete first;
    QVERIFY(!list.findSessionItem(organId(1)));

    QListWidgetItem *taken = list.list()->takeItem(list.list()->row(list.findSessionItem(organId(2))));
    QVERIFY(!list.findSessionItem(organId(2)));
    delete taken;

    CKXListItem *third = list.findSessionItem(organId(3));
    third->setSessionID(organId(4));
    QVERIFY(!list.findSessionItem(organId(3)));
    QCOMPARE(list.findSessionItem(organId(4)), third);
    delete third;
    QVERIFY(!list.findSessionItem(organId(4)));
    QVERIFY(!list.findSessionItem(organId(3)));
}
void tst_CMsgChatList::staffServiceRooms_data()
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
void tst_CMsgChatList::staffServiceRooms()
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

QTEST_MAIN(tst_CMsgChatList)
#include "tst_CMsgChatList.moc"
