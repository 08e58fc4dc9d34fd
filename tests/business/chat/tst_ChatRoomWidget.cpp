#include "business/chat/ChatRoomWidget.h"

#include "business/chat/CChatViewBase.h"
#include "business/chat/ChatRoomItemWidget.h"
#include "business/chat/ChatRoomOrganItemWidget.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kRoom = QStringLiteral("tev_1_panel@muc.kx.test");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// A user of a company (strict selection 2 or not) or, with an empty
// organisation name, an individual user.
void fileUser(const QString &id, const QString &organId, const QString &organName, int strict = 0,
              bool enterprise = true, const QString &nick = QString())
{
    KXUser *user = KXChatTestRig::addUser(id, id.toInt(), organId);
    user->setOrgName(organName);
    user->setStrictSelect(strict);
    user->setBelongingtoEnterprise(enterprise);
    if (!nick.isEmpty())
        user->setNick(nick);
}

ChatSession *makeRoom(const QString &id, const QStringList &members, const QStringList &admins)
{
    if (KXSession *old = context()->GetSession(id))
        context()->OnDeleteSession(old);
    ChatSession room;
    room.setID(id);
    room.setType(KXSessionRoom);
    for (const QString &member : members)
        room.addUser(member);
    for (const QString &admin : admins)
        room.addAdmin(admin);
    context()->OnAddSession(room);
    return ChatSession::getSession(id);
}

void postEvent(uint type, const QString &id, const QString &info = QString())
{
    KXEventMessage event;
    event.setID(id);
    event.setInfoString(info);
    EventMessageReceiver::instance()->notifyUIEvent(type, event);
}

// "heading:member,member" per organisation row, in tree order.
QStringList treeOf(ChatRoomWidget &panel)
{
    auto *tree = panel.findChild<QTreeWidget *>(QStringLiteral("treeWidgetChatMemberList"));
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *organ = tree->topLevelItem(i);
        QStringList members;
        for (int j = 0; j < organ->childCount(); ++j)
            members << static_cast<ChatRoomItemWidget *>(tree->itemWidget(organ->child(j), 0))->memberId();
        rows << static_cast<ChatRoomOrganItemWidget *>(tree->itemWidget(organ, 0))->organName() + ':'
                    + members.join(',');
    }
    return rows;
}

ChatRoomItemWidget *rowOf(ChatRoomWidget &panel, const QString &memberId)
{
    const auto rows = panel.findChildren<ChatRoomItemWidget *>();
    for (ChatRoomItemWidget *row : rows) {
        if (row->memberId() == memberId)
            return row;
    }
    return nullptr;
}

QString titleOf(ChatRoomWidget &panel)
{
    return panel.findChild<QLabel *>(QStringLiteral("labelTitle"))->text();
}

QList<NoticeMessage> sentNotices(KXRecordingIm &im)
{
    QList<NoticeMessage> notices;
    for (const auto &sent : im.sent())
        notices << NoticeMessage(sent.second);
    return notices;
}

} // namespace

class tst_ChatRoomWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void grouping_data();
    void grouping();
    void buttons_data();
    void buttons();
    void rowButtons_data();
    void rowButtons();
    void invite();
    void inviteOnlyMembers();
    void inviteAnswers_data();
    void inviteAnswers();
    void refusalOverAnotherRoomNamesTheRoom_data();
    void refusalOverAnotherRoomNamesTheRoom();
    void writeActionsAnswerOnce_data();
    void writeActionsAnswerOnce();
    void remove_data();
    void remove();
    void unknownMembersDoNotHoldTheWindow();
    void leave();
    void membersChangedEvent();
    void removalNotice_data();
    void removalNotice();
    void invitationNoticeFetchesDetails();
    void namesArePlainText();
    void complainOnGroupMembers();
    void chatPageHandsSessionToPanel();

private:
    // Answers the member selection dialog, once it runs, with these users.
    void answerSelection(const QStringList &users);

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
};

void tst_ChatRoomWidget::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    KXUser *self = context()->GetMySelf();
    self->setOrgName(QStringLiteral("东方汽配"));
    self->setBelongingtoEnterprise(true);
    fileUser(QStringLiteral("201"), QStringLiteral("7"), QStringLiteral("Beta配件"));
    fileUser(QStringLiteral("202"), QStringLiteral("12"), QStringLiteral("东方汽配"), 0, false);
    fileUser(QStringLiteral("203"), QStringLiteral("9"), QStringLiteral("Alpha"), 2, true, QStringLiteral("ZHANG"));
    fileUser(QStringLiteral("204"), QStringLiteral("0"), QString(), 0, false);
    fileUser(QStringLiteral("206"), QStringLiteral("13"), QStringLiteral("Gamma"));
    fileUser(QStringLiteral("207"), QStringLiteral("8"), QStringLiteral("Gamma"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    ChatRoomWidget::setOwnNoticeWaitMs(0);
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
}

void tst_ChatRoomWidget::init()
{
    m_rig.im->clearSent();
    QVERIFY(m_fake.reset());
    // The server knows no user the tests do not file themselves.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("404"))));
}

void tst_ChatRoomWidget::cleanupTestCase()
{
    m_runtime.reset();
}

void tst_ChatRoomWidget::answerSelection(const QStringList &users)
{
    QVariantList entries;
    for (const QString &id : users)
        entries << QVariantMap{{"grpId", 0}, {"buId", id}};
    const QVariantMap command{{"type", "onGetSelectedUsers"}, {"params", QVariantMap{{"users", entries}}}};
    const QString text = QString::fromUtf8(QJsonDocument::fromVariant(command).toJson(QJsonDocument::Compact));
    auto *timer = new QTimer(this);
    timer->setInterval(5);
    connect(timer, &QTimer::timeout, this, [this, timer, text] {
        auto *dialog = qobject_cast<SelectUsersDlg *>(QApplication::activeModalWidget());
        KXRecordingBrowserView *view = m_runtime->lastView();
        if (!dialog || !view || !view->isCreated() || view->loads().isEmpty())
            return;
        timer->deleteLater();
        timer->stop();
        view->sendMessage(text);
    });
    timer->start();
}

void tst_ChatRoomWidget::grouping_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("tree");

    // Owners' organisations, strict-selection companies, other companies,
    // then individual users; organisations by initials and id as text.
    QTest::newRow("everyone") << QString()
                              << QStringList{"东方汽配:100,202", "Alpha:203", "Beta配件:201", "Gamma:206", "Gamma:207",
                                             "个人用户:204"};
    QTest::newRow("nick in other case") << QStringLiteral("zhang") << QStringList{"Alpha:203"};
    QTest::newRow("organisation name") << QStringLiteral("GAMMA") << QStringList{"Gamma:206", "Gamma:207"};
    QTest::newRow("no match") << QStringLiteral("nobody") << QStringList();
}

void tst_ChatRoomWidget::grouping()
{
    QFETCH(QString, search);
    QFETCH(QStringList, tree);
    makeRoom(kRoom, {"100", "201", "202", "203", "204", "206", "207", "299"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    panel.findChild<QLineEdit *>(QStringLiteral("lineEditSearch"))->setText(search);
    QCOMPARE(treeOf(panel), tree);
    // The unknown member 299 is counted, not listed.
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(8)"));
}

void tst_ChatRoomWidget::buttons_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("admins");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QString>("leaveText");

    const QString pairRoom = QStringLiteral("organ_0_12_7_100_201@muc.kx.test");
    const QString unionRoom = QStringLiteral("union_15_12_7_100_201@muc.kx.test");
    const QString groupRoom = QStringLiteral("tev_3_15_buttons@muc.kx.test");
    const QString plainRoom = QStringLiteral("buttons@muc.kx.test");
    QTest::newRow("theme room member") << kRoom << QStringList{"100", "201"} << QStringList{"201"} << true << true
                                       << "退出主题群";
    QTest::newRow("theme room owner") << kRoom << QStringList{"100", "201"} << QStringList{"100"} << true << false
                                      << "退出主题群";
    QTest::newRow("not a member") << kRoom << QStringList{"201"} << QStringList{"201"} << false << false
                                  << "退出主题群";
    QTest::newRow("group room member") << groupRoom << QStringList{"100", "201"} << QStringList{"201"} << true
                                       << true << "退出主题群";
    QTest::newRow("pair chat") << pairRoom << QStringList{"100", "201"} << QStringList{"201"} << false << true
                               << "删除并退出";
    QTest::newRow("union chat") << unionRoom << QStringList{"100", "201"} << QStringList{"201"} << false << true
                                << "删除并退出";
    QTest::newRow("other room") << plainRoom << QStringList{"100", "201"} << QStringList{"201"} << true << true
                                << "删除并退出";
}

void tst_ChatRoomWidget::buttons()
{
    QFETCH(QString, room);
    QFETCH(QStringList, members);
    QFETCH(QStringList, admins);
    QFETCH(bool, add);
    QFETCH(bool, leave);
    QFETCH(QString, leaveText);
    makeRoom(room, members, admins);
    ChatRoomWidget panel;
    panel.setSessionId(room);
    auto *leaveButton = panel.findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"));
    QCOMPARE(!panel.findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"))->isHidden(), add);
    QCOMPARE(!leaveButton->isHidden(), leave);
    QCOMPARE(leaveButton->text(), leaveText);
}

void tst_ChatRoomWidget::rowButtons_data()
{
    QTest::addColumn<QStringList>("admins");
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("chat");
    QTest::addColumn<bool>("remove");

    QTest::newRow("owner sees a member") << QStringList{"100"} << "201" << true << true;
    QTest::newRow("owner sees another owner") << QStringList{"100", "203"} << "203" << true << false;
    QTest::newRow("own row") << QStringList{"100"} << "100" << false << false;
    QTest::newRow("member sees a member") << QStringList{"203"} << "201" << true << false;
}

void tst_ChatRoomWidget::rowButtons()
{
    QFETCH(QStringList, admins);
    QFETCH(QString, member);
    QFETCH(bool, chat);
    QFETCH(bool, remove);
    makeRoom(kRoom, {"100", "201", "203"}, admins);
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    ChatRoomItemWidget *row = rowOf(panel, member);
    QVERIFY(row);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(row, &enter);
    QCOMPARE(!row->chatButton()->isHidden(), chat);
    QCOMPARE(!row->removeButton()->isHidden(), remove);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    QVERIFY(row->chatButton()->isHidden() && row->removeButton()->isHidden());
}

void tst_ChatRoomWidget::invite()
{
    makeRoom(kRoom, {"100", "202"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    answerSelection({"201", "204", "202", "299"});
    // The server holds its answer to the look-up of the unknown 299, and
    // then the IM server its answer: the window runs on meanwhile, and the
    // members, the list and the invitation follow the answers.
    const QString userPath = QStringLiteral("/trv2/oum114");
    QVERIFY(m_fake.setRoute(userPath, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("404")), 20));
    m_rig.im->holdMemberChanges();
    panel.findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"))->click();

    ChatSession *room = ChatSession::getSession(kRoom);
    QTRY_VERIFY(!m_fake.requests(userPath).isEmpty());
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(room->members(), (QList<QString>{"100", "202"}));

    QVERIFY(m_fake.release(userPath));
    QTRY_COMPARE(room->members(), (QList<QString>{"100", "202", "201", "204"}));
    QVERIFY(m_rig.im->calls().contains(QStringLiteral("ModifyMembers:") + kRoom));
    QCOMPARE(m_rig.im->pendingMemberChanges(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(sentNotices(*m_rig.im).isEmpty());

    m_rig.im->releaseMemberChanges();
    QTRY_COMPARE(sentNotices(*m_rig.im).size(), 1);
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(4)"));
    const QList<NoticeMessage> notices = sentNotices(*m_rig.im);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().businessType(), QStringLiteral("muc_addmember"));
    QCOMPARE(notices.first().text(), QStringLiteral("阿明-东方 邀请 nick201-org7、nick204 加入群聊"));
    QCOMPARE(notices.first().getSenderId(), QStringLiteral("100"));
    QCOMPARE(notices.first().getType(), 12u);
    QVERIFY(notices.first().getID().startsWith(kRoom + '_'));
    QVERIFY(notices.first().linkNo().isEmpty());
}

void tst_ChatRoomWidget::inviteOnlyMembers()
{
    makeRoom(kRoom, {"100", "202"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    const int pushes = m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + kRoom);
    answerSelection({"202"});
    panel.findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"))->click();
    // The room on the server is brought up to date all the same.
    QCOMPARE(m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + kRoom), pushes + 1);
    QVERIFY(m_rig.im->sent().isEmpty());
}

// The invited users stay in the session and are announced only when the
// room took them in, whatever became of the panel; the add button is off
// while the change is out. One the room refused is taken out again and told
// by name; it keeps nobody else out.
void tst_ChatRoomWidget::inviteAnswers_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("told");
    const QStringList one{"201"};
    const QStringList two{"201", "204"};
    QTest::newRow("agreed") << one << true << QStringList() << false << QString();
    QTest::newRow("server refused or time-out") << one << false << QStringList() << false << "添加聊天成员失败";
    QTest::newRow("window closed before the answer") << one << true << QStringList() << true << QString();
    QTest::newRow("window closed, server refused") << one << false << QStringList() << true << "添加聊天成员失败";
    QTest::newRow("one of two refused") << two << true << QStringList{"204"} << false << "添加聊天成员失败：nick204";
    QTest::newRow("window closed, one of two refused")
            << two << true << QStringList{"201"} << true << "添加聊天成员失败：nick201-org7";
}

void tst_ChatRoomWidget::inviteAnswers()
{
    QFETCH(QStringList, chosen);
    QFETCH(bool, agreed);
    QFETCH(QStringList, refused);
    QFETCH(bool, closed);
    QFETCH(QString, told);
    QStringList taken;
    for (const QString &id : chosen) {
        if (agreed && !refused.contains(id))
            taken << id;
    }
    makeRoom(kRoom, {"100", "202"}, {"100"});
    auto panel = std::make_unique<ChatRoomWidget>();
    panel->setSessionId(kRoom);
    auto *add = panel->findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"));
    answerSelection(chosen);
    m_rig.im->holdMemberChanges();
    add->click();
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    ChatSession *room = ChatSession::getSession(kRoom);
    for (const QString &id : chosen)
        QVERIFY(room->hasUser(id));
    // A second click while the change is out asks nothing.
    QVERIFY(!add->isEnabled());
    if (closed)
        panel.reset();

    // Every view of the room hears of the members the room took in.
    qRegisterMetaType<KXEventMessage>();
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    const auto membersChanged = [&events] {
        return std::count_if(events.cbegin(), events.cend(), [](const QList<QVariant> &event) {
            return event.at(0).toUInt() == KXPlatformEvent::SessionMembersChanged
                   && event.at(1).value<KXEventMessage>().getID() == kRoom;
        });
    };
    KXBoxAnswerer answerer;
    m_rig.im->releaseMemberChanges(agreed, refused);
    QTRY_COMPARE(membersChanged(), 1);
    if (!taken.isEmpty())
        QTRY_COMPARE(sentNotices(*m_rig.im).size(), 1);
    if (!told.isEmpty())
        QTRY_COMPARE(answerer.texts.size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    const QStringList stored = KXPlatform::instance()->getDataPersistence()->LoadSession().value(kRoom).members();
    for (const QString &id : chosen) {
        QCOMPARE(room->hasUser(id), taken.contains(id));
        QCOMPARE(stored.contains(id), taken.contains(id));
    }
    const QList<NoticeMessage> notices = sentNotices(*m_rig.im);
    QCOMPARE(notices.size(), taken.isEmpty() ? 0 : 1);
    if (taken == QStringList{"201"})
        QCOMPARE(notices.first().text(), QStringLiteral("阿明-东方 邀请 nick201-org7 加入群聊"));
    // Taken out again, the session is stored without them and the views hear of it.
    QCOMPARE(membersChanged(), 1);
    QCOMPARE(answerer.texts, told.isEmpty() ? QStringList() : QStringList{told});
    if (!panel)
        return;
    QVERIFY(add->isEnabled());
    for (const QString &id : chosen)
        QCOMPARE(treeOf(*panel).join('|').contains(id), taken.contains(id));
}

// A refused invitation told while the panel already shows another room says
// which room it was about; while the panel still shows the room, the text alone.
void tst_ChatRoomWidget::refusalOverAnotherRoomNamesTheRoom_data()
{
    QTest::addColumn<bool>("movedOn");
    QTest::newRow("panel still shows the room") << false;
    QTest::newRow("panel shows another room") << true;
}

void tst_ChatRoomWidget::refusalOverAnotherRoomNamesTheRoom()
{
    QFETCH(bool, movedOn);
    makeRoom(kRoom, {"100", "202"}, {"100"})->setName(QStringLiteral("轮毂询价"));
    const QString other = QStringLiteral("tev_1_other@muc.kx.test");
    makeRoom(other, {"100", "203"}, {"100"})->setName(QStringLiteral("刹车片"));
    QWidget window;
    auto *panel = new ChatRoomWidget(&window);
    panel->setSessionId(kRoom);
    window.show();
    answerSelection({"201"});
    m_rig.im->holdMemberChanges();
    panel->findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"))->click();
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    if (movedOn)
        panel->setSessionId(other);

    KXBoxAnswerer answerer;
    m_rig.im->releaseMemberChanges(false);
    const QString failed = QStringLiteral("添加聊天成员失败");
    QTRY_COMPARE(answerer.texts, QStringList{movedOn ? QStringLiteral("群聊“轮毂询价”：") + failed : failed});
}

// The panel's write actions as the user meets them: the server refuses,
// gives no answer, answers after the panel closed, or is asked twice.
// Afterwards the session holds what the server agreed to (a leave is kept
// whatever it answered), the user was told once, and one request went out.
void tst_ChatRoomWidget::writeActionsAnswerOnce_data()
{
    QTest::addColumn<QString>("action"); // "remove", "leave", "add"
    QTest::addColumn<QString>("behaviour"); // the API route's, or "refuse" for the IM server
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("secondClick");
    QTest::addColumn<QString>("told");

    QTest::newRow("remove: server refused") << "remove" << KXJsonApiFake::Json << false << false << "移出聊天成员失败";
    QTest::newRow("remove: no answer (time-out)") << "remove" << KXJsonApiFake::Close << false << false
                                                  << WriteVerdict::noAnswerText();
    QTest::newRow("remove: window closed before the answer") << "remove" << KXJsonApiFake::Hold << true << false
                                                             << "移出聊天成员失败";
    QTest::newRow("remove: second click while out") << "remove" << KXJsonApiFake::Hold << false << true
                                                    << "移出聊天成员失败";
    QTest::newRow("leave: server refused") << "leave" << KXJsonApiFake::Json << false << false << quitRefusedText();
    QTest::newRow("leave: no answer (time-out)") << "leave" << KXJsonApiFake::Close << false << false
                                                 << WriteVerdict::noAnswerText();
    QTest::newRow("leave: window closed before the answer") << "leave" << KXJsonApiFake::Hold << true << false
                                                            << quitRefusedText();
    QTest::newRow("add: server refused") << "add" << "refuse" << false << false << "添加聊天成员失败";
    QTest::newRow("add: window closed before the answer") << "add" << "refuse" << true << false << "添加聊天成员失败";
    QTest::newRow("add: second click while out") << "add" << "refuse" << false << true << "添加聊天成员失败";
}

void tst_ChatRoomWidget::writeActionsAnswerOnce()
{
    QFETCH(QString, action);
    QFETCH(QString, behaviour);
    QFETCH(bool, closed);
    QFETCH(bool, secondClick);
    QFETCH(QString, told);
    const QString path = QStringLiteral("/trv2/rms006");
    const bool leave = action == QLatin1String("leave");
    const bool add = action == QLatin1String("add");
    // The own user administers the room, except where it is left.
    makeRoom(kRoom, {"100", "201", "202"}, {leave ? "201" : "100"});
    // A refusal without a message of the server's: the action's own text is told.
    if (!add)
        QVERIFY(m_fake.setRoute(path, behaviour, QStringLiteral("{\"retCode\":\"500\",\"retMsg\":\"\"}"), 20));
    auto panel = std::make_unique<ChatRoomWidget>();
    panel->setSessionId(kRoom);
    const int changes = m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + kRoom);
    KXBoxAnswerer answerer;
    answerer.setAnswer(QStringLiteral("msgBox_btnYes"));
    QPointer<QAbstractButton> control;
    if (add) {
        control = panel->findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"));
        answerSelection({"203"});
        m_rig.im->holdMemberChanges();
        control->click();
        QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    } else if (leave) {
        control = panel->findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"));
        control->click();
    } else {
        control = rowOf(*panel, QStringLiteral("201"))->removeButton();
        emit control->clicked();
    }
    if (!add)
        QTRY_COMPARE(m_fake.requests(path).size(), 1);
    answerer.setAnswer(QStringLiteral("msgBox_btnOk"));
    // The confirmation asked before the request; the answer may be told already.
    QStringList asked;
    if (leave)
        asked << QStringLiteral("退出后将不会再接收此群聊消息，确认退出该聊天室？");
    else if (!add)
        asked << QStringLiteral("确认移出该聊天成员？");
    if (secondClick) {
        QVERIFY(!control->isEnabled());
        control->click();
        QVERIFY(KXTestEnv::loopTurns());
        QCOMPARE(answerer.texts, asked);
    }
    QCOMPARE(answerer.texts.mid(0, asked.size()), asked);
    if (closed)
        panel.reset();
    if (add)
        m_rig.im->releaseMemberChanges(false);
    else if (behaviour == KXJsonApiFake::Hold)
        QVERIFY(m_fake.release(path));
    QTRY_COMPARE(answerer.texts.size(), asked.size() + 1);
    QVERIFY(KXTestEnv::drainBackgroundWork());

    QCOMPARE(answerer.texts.mid(asked.size()), QStringList{told});
    ChatSession *room = ChatSession::getSession(kRoom);
    QCOMPARE(room->hasUser(QStringLiteral("100")), !leave);
    QVERIFY(room->hasUser(QStringLiteral("201")));
    QVERIFY(!room->hasUser(QStringLiteral("203")));
    const KXSession stored = KXPlatform::instance()->getDataPersistence()->LoadSession().value(kRoom);
    QVERIFY(!stored.members().contains(QStringLiteral("203")));
    if (leave)
        QVERIFY(!stored.members().contains(QStringLiteral("100")));
    if (add)
        QCOMPARE(m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + kRoom), changes + 1);
    else
        QCOMPARE(m_fake.requests(path).size(), 1);
    if (panel && control && !leave)
        QTRY_VERIFY(control->isEnabled());
}

void tst_ChatRoomWidget::remove_data()
{
    QTest::addColumn<QString>("retCode");
    QTest::newRow("server agrees") << "200";
    QTest::newRow("server refuses") << "500";
}

void tst_ChatRoomWidget::remove()
{
    QFETCH(QString, retCode);
    makeRoom(kRoom, {"100", "201", "202"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    // The server holds its answer: the window runs on meanwhile.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms006"), KXJsonApiFake::Hold, KXApiTestTools::reply(retCode), 20));
    KXBoxAnswerer answerer;
    answerer.setAnswer(QStringLiteral("msgBox_btnYes"));
    emit rowOf(panel, QStringLiteral("201"))->removeButton()->clicked();

    QCOMPARE(answerer.texts, QStringList{QStringLiteral("确认移出该聊天成员？")});
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/rms006")).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(ChatSession::getSession(kRoom)->hasUser(QStringLiteral("201")));
    answerer.setAnswer(QStringLiteral("msgBox_btnOk"));
    QVERIFY(m_fake.release(QStringLiteral("/trv2/rms006")));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    const QString domain = KXConfiger::instance()->getDomain();
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/rms006"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value("jid").toString(), QStringLiteral("100") + domain);
    QCOMPARE(sent.first().value("roomId").toString(), kRoom);
    QCOMPARE(sent.first().value("type").toInt(), 1);
    QCOMPARE(sent.first().value("jids").toStringList(), QStringList{QStringLiteral("201") + domain});
    QCOMPARE(sent.first().value("domains").toString(), KXConfiger::instance()->getBaseDomain());

    const bool agreed = retCode == QLatin1String("200");
    QCOMPARE(ChatSession::getSession(kRoom)->hasUser(QStringLiteral("201")), !agreed);
    QCOMPARE(treeOf(panel).join('|').contains(QLatin1String("201")), !agreed);
    const QList<NoticeMessage> notices = sentNotices(*m_rig.im);
    QCOMPARE(notices.size(), agreed ? 1 : 0);
    if (agreed) {
        QCOMPARE(notices.first().businessType(), QStringLiteral("muc_removemember"));
        QCOMPARE(notices.first().linkNo(), QStringLiteral("201"));
        QCOMPARE(notices.first().text(), QStringLiteral("nick201-org7 被群主 阿明-东方 移出群聊"));
    }
}

// A member the context lacks is fetched while the panel shows the others;
// the panel is shown again with it once the server answered.
void tst_ChatRoomWidget::unknownMembersDoNotHoldTheWindow()
{
    const QString path = QStringLiteral("/trv2/oum114");
    const QJsonObject user = KXApiTestTools::userRecord(QStringLiteral("208"), 208, 9);
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), user), 20));
    makeRoom(kRoom, {"100", "201", "208"}, {"100"});
    ChatRoomWidget panel;

    panel.setSessionId(kRoom);
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(3)"));
    QCOMPARE(treeOf(panel), (QStringList{"东方汽配:100", "Beta配件:201"}));

    QVERIFY(m_fake.release(path));
    QTRY_COMPARE(treeOf(panel), (QStringList{"东方汽配:100", "Beta配件:201", "宁波顺达汽车配件:208"}));
}

void tst_ChatRoomWidget::leave()
{
    // The server agrees to drop the user from the room's list.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms006"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"))));
    makeRoom(kRoom, {"100", "201"}, {"201"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    KXBoxAnswerer answerer;
    answerer.setAnswer(QStringLiteral("msgBox_btnCancel"));
    panel.findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"))->click();
    QVERIFY(m_rig.im->sent().isEmpty());

    answerer.setAnswer(QStringLiteral("msgBox_btnYes"));
    panel.findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"))->click();
    QCOMPARE(answerer.titles.last(), QStringLiteral("退出聊天室"));
    const QList<NoticeMessage> notices = sentNotices(*m_rig.im);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().businessType(), QStringLiteral("muc_removemember"));
    QCOMPARE(notices.first().linkNo(), QStringLiteral("100"));
    QVERIFY(m_rig.im->calls().contains(QStringLiteral("QuitRoom:") + kRoom));
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/rms006")).size(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/rms006")).first().value("type").toInt(), 2);
    // The server agreed: nothing more is said.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(answerer.texts.size(), 2);
}

void tst_ChatRoomWidget::membersChangedEvent()
{
    ChatSession *room = makeRoom(kRoom, {"100", "201"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    room->addUser(QStringLiteral("203"));
    postEvent(KXPlatformEvent::SessionMembersChanged, QStringLiteral("tev_1_other@muc.kx.test"));
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(2)"));
    postEvent(KXPlatformEvent::SessionMembersChanged, kRoom);
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(3)"));
    QVERIFY(rowOf(panel, QStringLiteral("203")));
}

void tst_ChatRoomWidget::removalNotice_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("fetched");

    QTest::newRow("owner removes") << "201" << "203" << true << false;
    QTest::newRow("member leaves") << "203" << "203" << true << false;
    QTest::newRow("forged by a member") << "202" << "203" << false << true;
    QTest::newRow("unknown sender") << "999" << "203" << false << true;
    QTest::newRow("without member") << "202" << "" << false << false;
}

void tst_ChatRoomWidget::removalNotice()
{
    QFETCH(QString, sender);
    QFETCH(QString, removed);
    QFETCH(bool, applied);
    QFETCH(bool, fetched);
    // The server's list, fetched again, keeps the member.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("500"))));
    makeRoom(kRoom, {"100", "201", "202", "203"}, {"201"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);

    NoticeMessage notice;
    notice.setID(kRoom + QStringLiteral("_n-") + QString::fromLatin1(QTest::currentDataTag()));
    notice.setSessionId(kRoom);
    notice.setSenderId(sender);
    notice.setSubtype(NoticeMessage::All);
    notice.setBusinessType(QStringLiteral("muc_removemember"));
    if (!removed.isEmpty())
        notice.setLinkNo(removed);
    context()->OnAddMessage(notice, false);
    postEvent(KXPlatformEvent::MessageAdded, kRoom, notice.getID());

    QCOMPARE(ChatSession::getSession(kRoom)->hasUser(QStringLiteral("203")), !applied);
    QCOMPARE(titleOf(panel), applied ? QStringLiteral("聊天成员(3)") : QStringLiteral("聊天成员(4)"));
    if (fetched)
        QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/rms002")).size(), 1);
    else
        QVERIFY(m_fake.requests(QStringLiteral("/trv2/rms002")).isEmpty());
}

void tst_ChatRoomWidget::invitationNoticeFetchesDetails()
{
    makeRoom(kRoom, {"100", "201"}, {"201"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    postEvent(KXPlatformEvent::MessageAdded, kRoom, QStringLiteral("no-such-message"));
    const QJsonObject member{{"buId", "203"}, {"userId", 203}, {"organId", 9}, {"nickName", "ZHANG"}};
    const QJsonObject detail{{"info", QJsonObject{{"title", "刹车片"}}},
                             {"list", QJsonArray{QJsonObject{{"buId", "100"}, {"userId", 5}}, member}}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), detail)));

    NoticeMessage notice;
    notice.setID(kRoom + QStringLiteral("_invite"));
    notice.setSessionId(kRoom);
    notice.setSenderId(QStringLiteral("100"));
    notice.setSubtype(NoticeMessage::All);
    notice.setBusinessType(QStringLiteral("muc_addmember"));
    context()->OnAddMessage(notice, false);
    postEvent(KXPlatformEvent::MessageAdded, kRoom, notice.getID());
    // The room's details come from the server, which lists its own members.
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/rms002")).size(), 1);
    QTRY_VERIFY(rowOf(panel, QStringLiteral("203")));
    QCOMPARE(ChatSession::getSession(kRoom)->members(), (QList<QString>{"100", "203"}));
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(2)"));
}

void tst_ChatRoomWidget::namesArePlainText()
{
    fileUser(QStringLiteral("208"), QStringLiteral("21"), QStringLiteral("<b>Evil</b> Co"), 0, true,
             QStringLiteral("<i>甲</i>"));
    makeRoom(kRoom, {"100", "208"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    ChatRoomItemWidget *row = rowOf(panel, QStringLiteral("208"));
    QCOMPARE(row->nameText(), QStringLiteral("<i>甲</i>"));
    QVERIFY(row->toolTip().contains(QLatin1String("&lt;i&gt;")));
    for (QLabel *label : panel.findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1Char('<')))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    const auto organs = panel.findChildren<ChatRoomOrganItemWidget *>();
    QVERIFY(std::any_of(organs.cbegin(), organs.cend(), [](ChatRoomOrganItemWidget *organ) {
        return organ->organName() == QLatin1String("<b>Evil</b> Co");
    }));
}

void tst_ChatRoomWidget::complainOnGroupMembers()
{
    const QString room = QStringLiteral("tev_3_15_complain@muc.kx.test");
    ChatSession *session = makeRoom(room, {"100", "201", "203", "204"}, {"203"});
    session->setUnionId(QStringLiteral("15"));
    const QJsonArray members{QJsonObject{{"organId", 12}}, QJsonObject{{"organId", 7}}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/gis013"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"grpMembers", members}})));
    const auto complainable = [](ChatRoomWidget &panel) {
        QStringList names;
        for (ChatRoomOrganItemWidget *organ : panel.findChildren<ChatRoomOrganItemWidget *>()) {
            if (!organ->complainButton()->isHidden())
                names << organ->organName();
        }
        return names;
    };
    ChatRoomWidget panel;
    panel.setSessionId(room);
    // Rows built before the group's members are known offer nothing.
    QVERIFY(complainable(panel).isEmpty());
    QTRY_VERIFY(ChatRoomWidget::isBusiGroupMember(7));
    panel.refreshMembers(room);
    // Not the own company, not one outside the group, not individual users.
    // (Rows of an earlier build go once their deletion is processed.)
    QTRY_COMPARE(complainable(panel), QStringList{QStringLiteral("Beta配件")});
    QCOMPARE(KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/gis013")).first().value("grpId").toInt(), 15);
}

void tst_ChatRoomWidget::chatPageHandsSessionToPanel()
{
    ChatSession *room = makeRoom(kRoom, {"100", "201"}, {"201"});
    CChatViewBase page(nullptr, kRoom);
    auto *panel = page.findChild<ChatRoomWidget *>();
    QVERIFY(panel);
    page.onInitCompleted(room);
    QCOMPARE(panel->sessionId(), kRoom);
    QCOMPARE(titleOf(*panel), QStringLiteral("聊天成员(2)"));
}

QTEST_MAIN(tst_ChatRoomWidget)
#include "tst_ChatRoomWidget.moc"
