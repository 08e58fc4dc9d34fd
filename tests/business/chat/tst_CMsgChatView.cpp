#include "business/chat/CMsgChatView.h"

#include "business/api/ApiService.h"
#include "business/chat/ChatRoomWidget.h"
#include "business/chat/CNetBreakTip.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/SessionPageWindows.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionOperations.h"
#include "business/conversation/TextMessage.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXChatViewItem.h"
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
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <QtTest>

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, whose rows it runs one at a time. The rig is a private base, so its helpers and fakes
// are used here as plain members. A new test needs its slot declared in this class, otherwise it
// is not run.
class tst_CMsgChatView : public QObject, private KXChatViewTestRig
{
    Q_OBJECT
private slots:
    // Qt Test gives the next three names a meaning: initTestCase runs once before the first test,
    // while init and cleanup run around every data row. Rows of one test thus start from a reset
    // case too.
    void initTestCase();
    void init();
    void cleanup();
    void titleMenu_data();
    void titleMenu();
    void titleMenuRebuildAndStickState();
    void renameStoresTheName();
    void laterAnswers_data();
    void laterAnswers();
    void recordForUnknownColleagueIsTold();
    void joinPromptOnce();
    void serviceRoomOfAnyIdIsTitled();
    void sensitiveWordPrompts();
    void groupChat_data();
    void groupChat();
    void failedHistoryReadSaysSoAndReadsAgain_data();
    void failedHistoryReadSaysSoAndReadsAgain();
    void storedLinesShowAtOnceAndReadLinesWhenTheyArrive_data();
    void storedLinesShowAtOnceAndReadLinesWhenTheyArrive();
    void failureLineAndConnectionBannerBothShow_data();
    void failureLineAndConnectionBannerBothShow();
    void failedDetailsReadSaysSoInThePanel_data();
    void failedDetailsReadSaysSoInThePanel();
};

void tst_CMsgChatView::initTestCase()
{
    setUp();
}

void tst_CMsgChatView::init()
{
    resetCase();
}

void tst_CMsgChatView::cleanup()
{
    finishCase();
}

void tst_CMsgChatView::titleMenu_data()
{
    // The prefix, with the admins, members and organisation, makes the room; the four flags
    // describe the user and the edition; the last two columns are the expected buttons in order
    // and the expected title labels in order. Both lists are compared exactly, so an extra,
    // missing or moved button fails the row.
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

    // These ids are read together with the rows below: 201 and 202 show as organisation 7 and 203
    // as organisation 12, which is the user's own. Changing one of them changes which rows have a
    // colleague or a second organisation in the room.
    const QString me = QStringLiteral("100");
    const QStringList none;
    const QString other = QStringLiteral("7");
    const QString own = QStringLiteral("12");
    QTest::newRow("organisation chat, admin, purchase agent")
        << "organ_0_" << QStringList{me} << QStringList{me} << other << false << true << false << false
        << QStringList{"置顶", "代购", "报价", "转单", "群聊", "企业", "成员"} << QStringList{"对方"};
    // Differs from the row above only in the single-group flag, which takes away 代购 and 报价 and
    // leaves the other five buttons in their order.
    QTest::newRow("organisation chat, admin, single group")
        << "organ_0_" << QStringList{me} << QStringList{me} << other << false << true << true << false
        << QStringList{"置顶", "转单", "群聊", "企业", "成员"} << QStringList{"对方"};
    QTest::newRow("organisation chat, two admins of other companies")
        << "organ_0_" << QStringList{"201", "202"} << QStringList{me} << other << false << false << false << false
        << QStringList{"置顶", "群聊", "成员"} << QStringList{"org7", "nick201", "org7", "nick202"};
    // Admin 203 belongs to organisation 12, the user's own, and that alone brings 报价 into the
    // menu: the row above has two admins of organisation 7 and no such button. The title lists
    // organisation and nick for each admin in the order of the admin list, so 203 comes before
    // 201.
    QTest::newRow("organisation chat, an admin of the own company")
        << "organ_0_" << QStringList{"203", "201"} << QStringList{me} << other << false << false << false << false
        << QStringList{"置顶", "报价", "群聊", "成员"} << QStringList{"org12", "nick203", "org7", "nick201"};
    // Nobody to name yet (the user is not known here): the conversation's name.
    QTest::newRow("organisation chat, admin not known")
        << "organ_0_" << QStringList{"209"} << QStringList{me} << other << false << false << false << false
        << QStringList{"置顶", "群聊", "成员"} << QStringList{"主题房间"};
    // The room's organisation is the user's own here, so 成员 is gone, and the title is the single
    // name 对方 instead of the admin's organisation and nick, although 203 is known.
    QTest::newRow("organisation chat of the own organisation")
        << "organ_0_" << QStringList{"203"} << QStringList{me} << own << false << false << false << false
        << QStringList{"置顶", "群聊"} << QStringList{"对方"};
    QTest::newRow("service room, customer")
        << "tev_0_" << none << QStringList{me} << other << false << false << false << false << QStringList()
        << QStringList{"客服"};
    // The same kind of room as in the row above, seen from the other side: the staff flag turns
    // the title from 客服 into the customer's company and name, and gives the buttons for handing
    // over and hanging up.
    QTest::newRow("service room, staff")
        << "tev_0_" << none << QStringList{me, "201"} << other << true << false << false << false
        << QStringList{"转单", "企业", "挂断"} << QStringList{"对方公司", "对方"};
    QTest::newRow("themed room, admin, two organisations")
        << "tev_1_" << QStringList{me} << QStringList{"201", "203"} << other << false << false << false << false
        << QStringList{"置顶", "主题", "报价", "成员"} << QStringList{"主题房间"};
    // Without an admin right 主题 is missing, and with the members of one organisation only 报价 is
    // missing as well. The row above has both.
    QTest::newRow("themed room, one organisation")
        << "tev_1_" << none << QStringList{me, "203"} << other << false << false << false << false
        << QStringList{"置顶", "成员"} << QStringList{"主题房间"};
    QTest::newRow("group themed room, single-group buyer edition")
        << "tev_3_15_" << none << QStringList{me, "201", "203"} << other << false << false << false << true
        << QStringList{"置顶", "成员"} << QStringList{"主题房间"};
    QTest::newRow("group service room, customer")
        << "tev_4_15_" << none << QStringList{me} << other << false << false << false << false
        << QStringList{"置顶"} << QStringList{"客服-联盟"};
    // With one business group configured, the group's service room looks like the plain service
    // room: no 置顶, and the title 客服 without the 联盟 part that the row above expects.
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
    // An id whose prefix stands for no kind of business gets no buttons. The empty title list
    // makes the test leave the title labels unchecked for this row.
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
    // All flags are set before the page is built, since they decide which buttons it makes. They
    // are global settings, so each row sets every one of them, also to false, and no value carries
    // over from the row before.
    m_shell.staff = staff;
    DataContext::setIsPap(pap);
    // The group named here is 15, the same number that stands in the group prefixes such as
    // tev_4_15_ and union_15_. An empty string means that no single group is configured.
    KXConfiger::instance()->setSingleGroup(singleGroup ? QStringLiteral("15") : QString());
    TRV::RunConfig::instance()->setSingleGroup(singleBuyer);
    TRV::RunConfig::instance()->setBuyer(singleBuyer);
    // The hash of the row's name gives each row a room of its own, so a session left by one row is
    // not found again by the next. The prefix must stay in front, because the kind of the
    // conversation is read from the id.
    const QString id = prefix + QStringLiteral("menu%1").arg(qHash(QByteArray(QTest::currentDataTag()))) + kDomain;
    ChatSession *session = addRoom({id, admins, members, organId});
    // Makes sure that the room has the kind its prefix stands for before the page is looked at;
    // otherwise a wrong menu could come from a wrong room.
    QCOMPARE(session->busiType(), ChatSession::busiTypeOf(id));

    CMsgChatView page(nullptr, id);
    // The title is filled once the session's details are in.
    const auto shownTitle = [&page] {
        QStringList shown;
        for (const char *name : {"labelTitle", "labelOrgan1", "labelNick1", "labelOrgan2", "labelNick2"}) {
            auto *label = page.findChild<QLabel *>(QLatin1String(name));
            // The page is not shown in this test, so isVisible() would be false for every label.
            // isHidden() tells only whether the label itself was hidden, which is what the page
            // decides. Empty labels are left out, so a service room gives one entry and a chat
            // with two admins gives four.
            if (label && !label->isHidden() && !label->text().isEmpty())
                shown << label->text();
        }
        return shown;
    };
    if (!title.isEmpty())
        QTRY_COMPARE(shownTitle(), title);
    // Polled as well, since the buttons may come after the title. The comparison is on names in
    // order, which also proves that nothing is listed twice.
    QTRY_COMPARE(page.titleMenuNames(), buttons);
}

// The menu is rebuilt, never doubled; the pinned state waits for its button.
void tst_CMsgChatView::titleMenuRebuildAndStickState()
{
    const QString id = QStringLiteral("tev_1_rebuild") + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("203")}});
    CMsgChatView page(nullptr, id);
    // The pinned state is given before the page has its buttons. The page has to keep it and apply
    // it when the button is made, which the name 取消置顶 and the checked state below prove.
    page.updateStickState(true);
    QTRY_VERIFY(!page.titleMenuNames().isEmpty());
    ChatSession *session = ChatSession::getSession(id);
    // Reports a change of the session by hand, so that the page builds its menu a second time.
    // Buttons left from the first build would make the list longer than the three expected names.
    context()->OnUpdateSession(*session, 20);
    QTRY_COMPARE(page.titleMenuNames(), (QStringList{"取消置顶", "主题", "成员"}));
    auto *stick = page.findChild<QAbstractButton *>(QStringLiteral("pushButtonChatStick"));
    QVERIFY(stick && stick->isChecked());
    QSignalSpy pinned(&page, &CMsgChatView::sgChatStick);
    // The button is checked, so one click unchecks it: the signal is sent once with false, and the
    // button's name goes back to 置顶 without another rebuild.
    stick->click();
    QCOMPARE(pinned.size(), 1);
    QCOMPARE(pinned.first().first().toBool(), false);
    QCOMPARE(page.titleMenuNames().first(), QStringLiteral("置顶"));
}

void tst_CMsgChatView::renameStoresTheName()
{
    const QString id = QStringLiteral("tev_1_rename") + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    SessionPageWindows windows;
    // Takes the place of the title dialog: it writes the new name into the reference and returns
    // true, as when the user confirms. It must be installed before the click, or the page would
    // ask through whatever was installed earlier.
    windows.editChatTitle = [](QWidget *, const QString &, QString &title) {
        title = QStringLiteral("新名称");
        return true;
    };
    SessionPageWindows::install(windows);
    CMsgChatView page(nullptr, id);

    page.on_pushButtonEditTitle_clicked(false);

    const KXSession *stored = context()->GetSession(id);
    QVERIFY(stored);
    // The name changes only after the server's answer, so it is polled for. The members are
    // compared afterwards because storing a new name must not lose the rest of the stored session.
    QTRY_COMPARE(stored->getName(), QStringLiteral("新名称"));
    QCOMPARE(stored->members(), (QStringList{QStringLiteral("100"), QStringLiteral("201")}));
}

// What the page's server calls leave in the client's data, whatever the
// server answered and whatever became of the page meanwhile.
void tst_CMsgChatView::laterAnswers_data()
{
    // Each row is one action, one kind of answer and one thing that happens while the answer is
    // out. The requests column counts calls to the path of the action, which for the organisation
    // transfer is the staff look-up and not the transfer itself.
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
    // The second click asks for another name while the first call is out. It is not dropped and
    // not sent at once but follows the first answer, so the server gets two calls and the second
    // name is the one that stays.
    QTest::newRow("rename, second click while out")
        << "rename" << "200" << "second click" << 2 << true << second << false;
    // Where the room does not stay, the name column is only a filler: the test compares the name
    // just for rooms that are still there.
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
    QTest::newRow("transfer, window closed, server refused")
        << "transfer" << "500" << "closed" << 1 << true << old << true;
    // The server handed the customer over: the room leaves as on any yes.
    QTest::newRow("transfer, a yes whose answer does not read")
        << "transfer" << "unread" << "nothing" << 1 << false << old << false;
    // The staff look-up ahead of a transfer to an organisation changes
    // nothing: a reply that does not read fails the transfer.
    QTest::newRow("transfer to an organisation, look-up that does not read")
        << "organ transfer" << "unread" << "nothing" << 1 << true << old << true;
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
    // Only staff get the transfer in a service room. The flag also decides the title of the page
    // and with it the conversation name in the message shown after the window was closed.
    m_shell.staff = action == QLatin1String("transfer") || action == QLatin1String("organ transfer");
    const QString id = QStringLiteral("tev_0_later%1").arg(qHash(QByteArray(QTest::currentDataTag()))) + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    // An organisation transfer first looks up the staff, and the row is about that look-up
    // failing, so its path is the one that is held and counted.
    const QString path = action == QLatin1String("rename")           ? QStringLiteral("/trv2/rms008")
                         : action == QLatin1String("end service")    ? QStringLiteral("/trv2/cs008")
                         : action == QLatin1String("organ transfer") ? QStringLiteral("/trv2/ofm039")
                                                                     : QStringLiteral("/trv2/cs005");
    const bool timeOut = answer == QLatin1String("time-out");
    const bool unread = answer == QLatin1String("unread");
    // The route holds its answer until release() is called, which leaves time for the second click
    // or the closing of the page. The unread case is a success code with an array where the client
    // cannot read its data: the server has agreed, but nothing can be taken from the answer.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold,
                            unread    ? KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1})
                            : timeOut ? reply(QStringLiteral("200"))
                                      : reply(answer),
                            30));
    // Answers that take longer than a second are failed by the client.
    std::optional<KXApiTestTools::OneAttempt> shortTimeout;
    // The optional keeps the short time-out alive until the end of the test, and only in the
    // time-out rows. In the other rows the held answer must not be failed by the client while the
    // test does its other steps.
    if (timeOut)
        shortTimeout.emplace(true);
    // Each rename click takes the next name, so the first asks for 新名称 and the second for 又一个名称.
    // Two entries cover the two clicks a row can make; a third click would need a third entry,
    // because takeFirst() needs a list that is not empty.
    QStringList titles{QStringLiteral("新名称"), QStringLiteral("又一个名称")};
    SessionPageWindows windows;
    windows.editChatTitle = [&titles](QWidget *, const QString &, QString &title) {
        title = titles.takeFirst();
        return true;
    };
    // Confirms the transfer to colleague 202. Setting kind to 1 turns it into the transfer to an
    // organisation, which takes the path with the staff look-up; all other rows keep the default
    // kind.
    windows.chooseTransfer = [action](QWidget *, const TransferRequest &, TransferChoice &choice) {
        choice.userIds = QStringList{QStringLiteral("202")};
        if (action == QLatin1String("organ transfer"))
            choice.kind = 1;
        return true;
    };
    SessionPageWindows::install(windows);
    // Held by a pointer so that the closed rows can destroy the page while its call is still out.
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
    // Waits until the call has reached the server. Only then is the answer really out, and only
    // then do the checks below show that the client waits for it instead of changing its data
    // early.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    // Nothing the server has not agreed to yet.
    QCOMPARE(context()->GetSession(id)->getName(), QStringLiteral("主题房间"));
    if (meanwhile == QLatin1String("second click")) {
        // The second request must wait for the first answer: after some turns of the event loop
        // the server has still seen only one call.
        ask();
        QVERIFY(KXTestEnv::loopTurns());
        QCOMPARE(m_fake.requests(path).size(), 1);
    } else if (meanwhile == QLatin1String("closed")) {
        // Destroys the page before the answer is released. What comes later has to change the
        // client's data and tell the user without using the page.
        page.reset();
    }

    // In the time-out rows the client gives up first, and the held 200 is released only
    // afterwards. The late yes must not count any more: the rows expect the old name or the room
    // still there, and the text for no answer.
    if (timeOut) {
        settle();
        QVERIFY(m_fake.release(path));
    } else {
        QVERIFY(m_fake.release(path));
    }
    QTRY_COMPARE(m_fake.requests(path).size(), requests);
    settle();
    settle();
    // A room that left is gone from the client's sessions altogether, so a null session is the
    // expected result of an agreed end of service or transfer.
    QCOMPARE(ChatSession::getSession(id) != nullptr, roomStays);
    // A failed look-up sends no record to anyone.
    if (action == QLatin1String("organ transfer"))
        QVERIFY(m_rig.im->sent().isEmpty());
    // Guards the look-up as well: for a room that left there is no session to ask for its name.
    if (roomStays)
        QCOMPARE(context()->GetSession(id)->getName(), name);
    // The two calls must carry the names in the order of the clicks. If they were swapped, the
    // server would end with the first name while the user asked for the second.
    if (requests == 2 && action == QLatin1String("rename")) {
        const QList<QVariantMap> params = KXApiTestTools::sentParams(m_fake, path);
        QCOMPARE(params.at(0).value(QStringLiteral("title")).toString(), QStringLiteral("新名称"));
        QCOMPARE(params.at(1).value(QStringLiteral("title")).toString(), QStringLiteral("又一个名称"));
    }
    // A refusal or no answer is told once, also when the page closed first:
    // then over another window, naming the conversation.
    QString told = timeOut ? WriteVerdict::noAnswerText() : unread ? QStringLiteral("转单失败") : QStringLiteral("失败");
    // The staff member's page is titled by the customer.
    if (!page)
        told = (m_shell.staff ? QStringLiteral("会话“对方”：") : QStringLiteral("会话“客服”：")) + told;
    // For example, a refused rename with the page closed gives 会话“客服”：失败, a refused transfer with
    // the page closed gives 会话“对方”：失败, and with the page open it is just 失败. Comparing the whole
    // list also proves that there was one box and not two.
    QTRY_COMPARE(m_boxes.texts, failureShown ? QStringList{told} : QStringList());
    if (!page)
        return;
    // The page is still open from here on, so its title can be checked. A rename that was agreed
    // shows the stored name; after a refusal, a time-out or another action the new name must not
    // stand there.
    const QString label = page->findChild<QLabel *>(QStringLiteral("labelTitle"))->text();
    if (action == QLatin1String("rename") && name != QStringLiteral("主题房间"))
        QCOMPARE(label, name);
    else
        QVERIFY(label != QStringLiteral("新名称"));
}

// A colleague the server does not give (the user look-up fails) gets no
// chat and no record, and the user is told so once.
void tst_CMsgChatView::recordForUnknownColleagueIsTold()
{
    const QString id = QStringLiteral("organ_0_unknown") + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("100"), QStringLiteral("201")}});
    SessionPageWindows windows;
    // Picks 909, a user the faked server does not know, so that the transfer fails at the look-up
    // of the colleague.
    windows.chooseTransfer = [](QWidget *, const TransferRequest &, TransferChoice &choice) {
        choice.userIds = QStringList{QStringLiteral("909")};
        return true;
    };
    SessionPageWindows::install(windows);
    CMsgChatView page(nullptr, id);
    // The number of stored sessions is taken before the transfer, so that the end of the test can
    // prove that no chat with the unknown colleague was made.
    const int sessions = context()->GetSpecificList(QStringLiteral("Session")).size();
    // The spy stores the signal's argument in a QVariant, which needs the type to be registered;
    // without it the headers could not be read back below.
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);

    page.on_pushButtonTransferOrder_clicked(false);
    QTRY_COMPARE(m_boxes.texts, QStringList{userChatMissingText()});
    // A second box would come later than the first, so the count is checked again once the pending
    // work is done.
    settle();
    QCOMPARE(m_boxes.texts.size(), 1);
    // The refused look-up is the transfer's to tell: the application's
    // report does not box it as well.
    int lookUps = 0;
    for (const QList<QVariant> &report : qAsConst(reports)) {
        const ApiResponseHeader header = report.at(0).value<ApiResponseHeader>();
        // Other calls may report through the same signal, so only reports of the user look-up are
        // judged. The counter makes sure that there was at least one; with none the loop would
        // prove nothing.
        if (header.getUrl().contains(QLatin1String("oum114"))) {
            ++lookUps;
            QVERIFY(header.isToldByAction());
        }
    }
    QVERIFY(lookUps >= 1);
    QVERIFY(m_rig.im->sent().isEmpty());
    QCOMPARE(context()->GetSpecificList(QStringLiteral("Session")).size(), sessions);
}

// Room errors show the join prompt once while it is among the newest
// messages; an error of another room changes nothing.
void tst_CMsgChatView::joinPromptOnce()
{
    const QString id = QStringLiteral("tev_1_join") + kDomain;
    addRoom({id, {QStringLiteral("203")}, {QStringLiteral("100")}});
    CMsgChatView page(nullptr, id);
    // Counts the prompts in the session's own messages and not on the page. The session is fetched
    // anew on each call, so the lambda can be polled while messages are being added.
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
    // Lets posted events be handled before the zero is checked; otherwise the check could pass
    // just because nothing had run yet.
    QCoreApplication::processEvents();
    QCOMPARE(prompts(), 0);
    QVERIFY(ChatSession::getSession(id)->members().contains(QStringLiteral("100")));
    // Sends the error twice for this room and once for another one, this time without the option
    // that marks a refused change. One prompt is right: the repeat adds none, and neither does the
    // other room's error.
    for (const QString &room : {id, id, QStringLiteral("tev_1_other") + kDomain}) {
        KXEventMessage event;
        event.setID(room);
        EventMessageReceiver::instance()->notifyUIEvent(26, event);
    }
    QTRY_COMPARE(prompts(), 1);
    // Being out of the room also takes the user off the stored members, unlike the refused change
    // above. The prompt stays on this client, so nothing may go out over IM.
    QTRY_VERIFY(!ChatSession::getSession(id)->members().contains(QStringLiteral("100")));
    QVERIFY(m_rig.im->sent().isEmpty());
}

// The customer-service room is whatever id the service names; its chat
// still reads 客服.
void tst_CMsgChatView::serviceRoomOfAnyIdIsTitled()
{
    QString serviceId;
    // The id comes through a callback, perhaps later. An empty id is turned into a dash so that
    // the wait below ends at once and the look-up of the session reports the failure, instead of
    // the wait running out.
    getServiceSession([&serviceId](const QString &id) { serviceId = id.isEmpty() ? QStringLiteral("-") : id; });
    QTRY_VERIFY(!serviceId.isEmpty());
    ChatSession *service = ChatSession::getSession(serviceId);
    QVERIFY(service);
    // The id says nothing of a service room, so its kind is the plain one. The title 客服 can
    // therefore come only from the service having named this room.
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
    // The word that does not occur stands between the two that do. This shows that the search goes
    // on after a miss, and that the prompts follow the order of the list.
    DataContext::setSensitiveWords({cash, absent, account});
    const QString id = QStringLiteral("tev_1_words") + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("203")}});
    CMsgChatView page(nullptr, id);

    // The text holds 现金 and 私户 but not 无关, so three messages go out: two prompts, then the text
    // unchanged. They are read directly after the call, without polling, so the sending has to
    // happen within it.
    page.OnSendQuickReply(QStringLiteral("现金打到私户"));

    QStringList texts;
    for (const auto &entry : m_rig.im->sent())
        texts << ChatMessage(entry.second).getParam(QStringLiteral("text")).toString();
    QCOMPARE(texts, (QStringList{"请勿现金交易", "请勿转私户", "现金打到私户"}));
    // The words are static and would add prompts to texts sent by later tests, so the list is
    // emptied again.
    DataContext::setSensitiveWords({});
}

// A room the server refused shows why, announces no conversation and gives
// the button back. A room the server made whose answer does not read is the
// client's all the same: shown as on any yes (nothing of the answer is
// needed), and never offered to be made again.
void tst_CMsgChatView::groupChat_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QStringList>("told");

    // Both rows get an answer from the server, and only the code decides: 500 means that no room
    // was made and the server's words are shown, while 200 counts as made even though its data is
    // an array that does not read.
    QTest::newRow("refused") << KXApiTestTools::reply(QStringLiteral("500")) << false << QStringList{"失败"};
    QTest::newRow("a yes whose answer does not read")
            << KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1}) << true << QStringList();
}

void tst_CMsgChatView::groupChat()
{
    QFETCH(QString, answer);
    QFETCH(bool, made);
    QFETCH(QStringList, told);
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms001"), KXJsonApiFake::Json, answer));
    SessionPageWindows windows;
    // Stands in for the dialog that picks the users. It fills both the ids and the title before it
    // returns true, as the page takes both from there.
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
    // The button belongs to the title menu, which is built after the page is made, so it has to be
    // waited for before it is clicked.
    QTRY_VERIFY(page.findChild<QAbstractButton *>(QStringLiteral("pushButtonGroupChat")));
    auto *button = page.findChild<QAbstractButton *>(QStringLiteral("pushButtonGroupChat"));

    button->click();
    // The button is locked within the click itself, so a second click cannot make a second room
    // while the first call is out. It has to come back after a refusal as well as after a yes.
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/rms001")).size(), 1);
    QString shown;
    // The shell notes events of several kinds; the session shown last is the one that matters. It
    // stays empty if none was shown, which is what the refused row expects.
    for (const auto &event : m_shell.events()) {
        if (event.first == IChatShell::ShowSession)
            shown = event.second;
    }
    QCOMPARE(!shown.isEmpty(), made);
    if (made)
        QVERIFY(ChatSession::getSession(shown));
    // Told once: the server's words; a room made needs no word.
    QTRY_COMPARE(m_boxes.texts, told);
    // Lets background work finish and compares again, so that a box that comes late, or a second
    // one for the same answer, is noticed.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(m_boxes.texts, told);
}

void tst_CMsgChatView::failedHistoryReadSaysSoAndReadsAgain_data()
{
    // The two rows cover two ways of getting no answer and two ways of reading again. Both
    // failures are expected to show the same text, so the pairing does not matter for the first
    // half of the test.
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<bool>("reopened"); // the chat opened again, else its link clicked

    QTest::newRow("no answer, link") << KXJsonApiFake::Hang << false;
    QTest::newRow("connection reset, opened again") << KXJsonApiFake::Refuse << true;
}

// A one-to-one chat opened while the service does not answer says above
// its transcript that the history could not be read; once the service
// answers, the link or opening the chat again reads it, and the transcript
// has the lines 消息记录 has.
void tst_CMsgChatView::failedHistoryReadSaysSoAndReadsAgain()
{
    QFETCH(QString, behaviour);
    QFETCH(bool, reopened);

    const QString path = QStringLiteral("/trv2/rms004");
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    // A failed check leaves the test function at once, so the route is put back by the guard and
    // not at the end. Later tests then find a history that answers with no messages. The path is
    // copied into the guard.
    const auto restore = qScopeGuard([this, path] {
        m_fake.setRoute(path, KXJsonApiFake::Json, reply(QStringLiteral("200"), {{"msgList", QJsonArray()}}));
    });
    QVERIFY(m_fake.setRoute(path, behaviour, QString(), 5));
    // The two rows use 5120 and 5121 in the id and so have separate sessions; a history already
    // read by one row would leave the other nothing to read.
    const QString id = QStringLiteral("organ_0_6001_%1_201_100").arg(reopened ? 5121 : 5120) + kDomain;
    ChatSession *session = addRoom({id, {QStringLiteral("201"), QStringLiteral("100")}, {}});
    // Marks the history as not read, which makes the page ask the server for it when it is shown.
    session->setIsHistoryLoad(false);
    CMsgChatView page(nullptr, id);
    page.show();
    auto *line = page.findChild<CReadFailedLine *>();
    QVERIFY(line);
    // Waits longer than the usual five seconds, because the line appears only after the client has
    // given up on the call.
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 15000);
    QCOMPARE(line->text(), QStringLiteral("历史消息加载失败：服务器没有应答，请检查网络。"));
    QCOMPARE(m_boxes.texts, QStringList());
    // The failed read must leave the mark unset. If it were set, opening the chat again would find
    // the history loaded and not ask for it.
    QVERIFY(!ChatSession::getSession(id)->isHistoryLoad());

    // The body is itself JSON inside a string, and its sendMsgKey becomes the id of the message,
    // which is how h-1 is found below. The key names have to stay exactly as written, because the
    // client reads them by name.
    const QJsonObject record{{"timePeg", 1700000000000.0},
                             {"sengderJid", QStringLiteral("201") + kDomain},
                             {"roommates", ",100,201"},
                             {"body", R"({"type":"text","sendMsgKey":"h-1","content":{"text":"到货了"},)"
                                      R"("user":{"nick":"小李"}})"}};
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, reply(QStringLiteral("200"), {{"msgList", QJsonArray{record}}})));
    // Counted just before the retry, so the check below can ask for exactly one more call,
    // whatever number the failed read took.
    const int asked = m_fake.requests(path).size();
    if (reopened) {
        page.hide();
        page.show();
    } else {
        line->retryButton()->click();
    }
    QTRY_VERIFY(ChatSession::getSession(id)->getMessage(QStringLiteral("h-1")));
    QCOMPARE(m_fake.requests(path).size(), asked + 1);
    QVERIFY(!line->isVisible());
    QVERIFY(ChatSession::getSession(id)->isHistoryLoad());
    settle();
    QCOMPARE(m_boxes.texts, QStringList());
}

namespace {

// The messages the transcript draws, top to bottom.
QStringList shownLines(const CMsgChatView &page)
{
    QStringList ids;
    const auto *view = page.findChild<CTRVGraphicsView *>(QStringLiteral("graphicsViewChat"));
    // Without the view the condition is false from the start and the list stays empty. Entries
    // that have no message id are left out, so only real messages are compared.
    for (int i = 0; view && i < view->getCount(); ++i) {
        if (view->getItem(i) && !view->getItem(i)->getMsgID().isEmpty())
            ids << view->getItem(i)->getMsgID();
    }
    return ids;
}

// A text line in the local store only, as an earlier run left it.
void storeLine(const QString &sessionId, const QString &id, const QString &sender, quint64 time, const QString &text)
{
    // Saved through the persistence service and not added to the session, so the session does not
    // know the line until it loads its local messages. That is the state right after the client
    // starts.
    TextMessage message;
    message.setID(id);
    message.setSessionId(sessionId);
    message.setSenderId(sender);
    message.setTime(time);
    message.setText(text);
    message.setSendStatus(KXMessage::Sent);
    KXPlatform::instance()->getDataPersistence()->SaveMessage(message);
}

// Gives one line of history in the form the server sends. Both texts go in through one arg() call,
// so a percent sign in the first is not taken as a place for the second. They are not escaped for
// JSON, so they must not contain quotes or backslashes. The time is a double, which holds
// millisecond values of this size exactly.
QJsonObject historyRecord(const QString &id, const QString &sender, double time, const QString &text)
{
    return {{"timePeg", time},
            {"sengderJid", sender + QStringLiteral("@muc.kx.test")},
            {"roommates", ",100," + sender},
            {"body", QStringLiteral(R"({"type":"text","sendMsgKey":"%1","content":{"text":"%2"},"user":{"nick":"小李"}})")
                             .arg(id, text)}};
}

} // namespace

void tst_CMsgChatView::storedLinesShowAtOnceAndReadLinesWhenTheyArrive_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<bool>("reopened"); // the chat opened again, else its link clicked

    // The ids are given without the domain, which the test adds. They differ in every row, so no
    // row finds the lines or the read mark of another.
    const QStringList pair{QStringLiteral("201"), QStringLiteral("100")};
    const QStringList room{QStringLiteral("201"), QStringLiteral("203"), QStringLiteral("100")};
    QTest::newRow("one-to-one, link") << QStringLiteral("organ_0_6001_5130_201_100") << pair << false;
    QTest::newRow("one-to-one, opened again") << QStringLiteral("organ_0_6001_5131_201_100") << pair << true;
    QTest::newRow("room, link") << QStringLiteral("tev_1_5132") << room << false;
}

// A conversation opened while the service does not answer draws the lines
// the local store holds at once, before the read has failed and after; once
// the service answers, the lines the read brings are drawn in time order
// among them, each once, and a notice shown only stays after them.
void tst_CMsgChatView::storedLinesShowAtOnceAndReadLinesWhenTheyArrive()
{
    QFETCH(QString, id);
    QFETCH(QStringList, members);
    QFETCH(bool, reopened);

    const QString path = QStringLiteral("/trv2/rms004");
    const KXApiTestTools::OneAttempt quick(true);
    const auto restore = qScopeGuard([this, path] {
        m_fake.setRoute(path, KXJsonApiFake::Json, reply(QStringLiteral("200"), {{"msgList", QJsonArray()}}));
    });
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hang, QString(), 5));
    id += kDomain;
    ChatSession *session = addRoom({id, {QStringLiteral("201")}, members});
    session->setIsHistoryLoad(false);
    // The stored lines can only be seen coming from the store if the session has not loaded them
    // yet, so this is checked before they are written.
    QVERIFY(!session->isLocalMsgLoad());
    const quint64 base = 1700000000000ULL;
    storeLine(id, QStringLiteral("s-1"), QStringLiteral("201"), base + 2000, QStringLiteral("前刹车片有现货吗？"));
    storeLine(id, QStringLiteral("s-2"), QStringLiteral("100"), base + 4000, QStringLiteral("有的"));

    CMsgChatView page(nullptr, id);
    page.resize(900, 677);
    page.show();
    auto *line = page.findChild<CReadFailedLine *>();
    QVERIFY(line);
    // Compared right after show(), without polling: the stored lines have to be there at once. The
    // failure line is still hidden, which proves that they did not wait for the read to fail.
    QCOMPARE(shownLines(page), (QStringList{QStringLiteral("s-1"), QStringLiteral("s-2")}));
    QVERIFY(!line->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 15000);
    QCOMPARE(line->text(), QStringLiteral("历史消息加载失败：服务器没有应答，请检查网络。"));
    QCOMPARE(shownLines(page), (QStringList{QStringLiteral("s-1"), QStringLiteral("s-2")}));

    // A notice of the organisation is shown only, never stored: it stays,
    // after the lines, when the transcript is drawn again.
    PushMessage push;
    push.busiType = QStringLiteral("4003");
    push.content = QStringLiteral("对方公司已认证");
    push.params.insert(QStringLiteral("organId"), QStringLiteral("7"));
    page.onPushMessage(push);
    // The notice gets its id inside the page, so the test takes it from the transcript. Three
    // entries are right: the two stored lines and the notice after them.
    const QStringList before = shownLines(page);
    QCOMPARE(before.size(), 3);
    const QString notice = before.last();

    // The records come out of order and one is already stored. By time they are h-0 at base, s-1
    // at +2000, s-2 at +4000 and h-3 at +6000, so h-0 goes above the stored lines, h-3 below them,
    // and s-2 must not appear twice. The notice stays last.
    const QJsonArray records{historyRecord(QStringLiteral("h-3"), QStringLiteral("201"), base + 6000, QStringLiteral("明天发货")),
                             historyRecord(QStringLiteral("s-2"), QStringLiteral("100"), base + 4000, QStringLiteral("有的")),
                             historyRecord(QStringLiteral("h-0"), QStringLiteral("201"), base, QStringLiteral("您好"))};
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, reply(QStringLiteral("200"), {{"msgList", records}})));
    if (reopened) {
        page.hide();
        page.show();
    } else {
        line->retryButton()->click();
    }
    const QStringList all{QStringLiteral("h-0"), QStringLiteral("s-1"), QStringLiteral("s-2"), QStringLiteral("h-3"), notice};
    QTRY_COMPARE(shownLines(page), all);
    QVERIFY(!line->isVisible());
    // Checks the transcript again after all pending work, since drawing it once more must neither
    // double a line nor move the notice.
    settle();
    QCOMPARE(shownLines(page), all);
    QCOMPARE(m_boxes.texts, QStringList());
}

void tst_CMsgChatView::failureLineAndConnectionBannerBothShow_data()
{
    // The order matters because the second of the two has to find its place while the first is
    // already showing; both orders must end in the same layout.
    QTest::addColumn<bool>("bannerFirst"); // the connection was down when the chat opened

    QTest::newRow("banner, then the failure line") << true;
    QTest::newRow("failure line, then the banner") << false;
}

// With the IM server down and the history read failed, the connection
// banner and the failure line both show, one beside the other, and the
// failure line's link takes a click.
void tst_CMsgChatView::failureLineAndConnectionBannerBothShow()
{
    QFETCH(bool, bannerFirst);

    const QString path = QStringLiteral("/trv2/rms004");
    const KXApiTestTools::OneAttempt quick(true);
    // Puts back the connection state as well as the route, also when a check fails halfway, since
    // the IM fake is shared with the other tests.
    const auto restore = qScopeGuard([this, path] {
        m_rig.im->active = false;
        m_fake.setRoute(path, KXJsonApiFake::Json, reply(QStringLiteral("200"), {{"msgList", QJsonArray()}}));
    });
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Refuse));
    m_rig.im->active = !bannerFirst;
    const QString id = QStringLiteral("organ_0_6001_%1_201_100").arg(bannerFirst ? 5140 : 5141) + kDomain;
    ChatSession *session = addRoom({id, {QStringLiteral("201")}, {QStringLiteral("201"), QStringLiteral("100")}});
    session->setIsHistoryLoad(false);
    CMsgChatView page(nullptr, id);
    page.resize(900, 677);
    page.show();
    auto *line = page.findChild<CReadFailedLine *>();
    QVERIFY(line);
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 15000);
    // In this order the page opened with the connection up, so the loss has to be announced:
    // setting the flag alone changes what the page reads when it asks, and the event makes it ask.
    if (!bannerFirst) {
        m_rig.im->active = false;
        KXEventMessage down;
        EventMessageReceiver::instance()->notifyUIEvent(KXPlatformEvent::ImDisconnected, down);
    }
    auto *banner = page.findChild<CNetBreakTip *>();
    QVERIFY(banner);
    QTRY_VERIFY(banner->isVisible());
    QVERIFY(banner->text().contains(QStringLiteral("连接")));

    QCoreApplication::processEvents(); // the layout settles
    // The two widgets may have different parents, so their areas are both turned into coordinates
    // of the page before they are compared.
    const QRect bannerArea(banner->mapTo(&page, QPoint(0, 0)), banner->size());
    const QRect lineArea(line->mapTo(&page, QPoint(0, 0)), line->size());
    QVERIFY2(!bannerArea.intersects(lineArea),
             qPrintable(QStringLiteral("banner %1,%2 %3x%4 over the line %5,%6 %7x%8")
                                .arg(bannerArea.x()).arg(bannerArea.y()).arg(bannerArea.width()).arg(bannerArea.height())
                                .arg(lineArea.x()).arg(lineArea.y()).arg(lineArea.width()).arg(lineArea.height())));
    QPushButton *retry = line->retryButton();
    QVERIFY(retry->isVisible());
    const QPoint middle = retry->mapTo(&page, retry->rect().center());
    // childAt() gives the topmost visible widget at a point. If the banner or anything else lay
    // over the link, that widget would be returned, and a user's click would go there.
    QCOMPARE(page.childAt(middle), static_cast<QWidget *>(retry));
    auto *text = line->findChild<QLabel *>(QStringLiteral("labelReadFailed"));
    QVERIFY(text);
    QCOMPARE(page.childAt(text->mapTo(&page, text->rect().center())), static_cast<QWidget *>(text));

    // The click reaches the link: the history is read again.
    const int asked = m_fake.requests(path).size();
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, reply(QStringLiteral("200"), {{"msgList", QJsonArray()}})));
    // mouseClick() hands the event straight to the button, wherever other widgets lie, so it is
    // the childAt() check above that proves a user can reach it.
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_VERIFY(m_fake.requests(path).size() > asked);
    settle();
    // An answer without any messages is still a history that was read, so the mark is set and the
    // failure line goes. The banner stays, because the connection is still down.
    QVERIFY(ChatSession::getSession(id)->isHistoryLoad());
    QVERIFY(!line->isVisible());
    QVERIFY(banner->isVisible());
}

void tst_CMsgChatView::failedDetailsReadSaysSoInThePanel_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("text");

    // Silence and a reset connection are the same to the user and share one text. A refusal is an
    // answer, so there the server's own words follow the colon.
    QTest::newRow("no answer") << KXJsonApiFake::Hang << QStringLiteral("聊天成员加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("connection reset") << KXJsonApiFake::Refuse
                                      << QStringLiteral("聊天成员加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("refused") << KXJsonApiFake::Json << QStringLiteral("聊天成员加载失败：失败");
}

// The member panel opened while the JSON-API does not answer says that the
// room's details could not be read, over no other window; its link reads
// them again and the panel shows the server's members.
void tst_CMsgChatView::failedDetailsReadSaysSoInThePanel()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, text);

    const QString path = QStringLiteral("/trv2/rms002");
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    const auto restore = qScopeGuard([this, path] {
        m_fake.setRoute(path, KXJsonApiFake::Json, reply(QStringLiteral("500")));
    });
    // The 500 reply matters for the refused row, where the route answers; the other two rows get
    // no answer at all.
    QVERIFY(m_fake.setRoute(path, behaviour, reply(QStringLiteral("500")), 5));
    // The counter is static, so it goes on from row to row and the rooms are tev_1_details_1, _2
    // and _3. Each row thus starts with a room whose details were not read before.
    static int rooms = 0;
    const QString id = QStringLiteral("tev_1_details_%1").arg(++rooms) + kDomain;
    addRoom({id, {QStringLiteral("201")}, {QStringLiteral("100")}});
    CMsgChatView page(nullptr, id);
    page.show();
    page.on_pushButtonChatMember_clicked(false);
    auto *panel = page.findChild<ChatRoomWidget *>();
    QVERIFY(panel && panel->isVisible());
    // The failure line belongs to the panel and not to the transcript, so it is asked for from the
    // panel and cannot be mixed up with the history's own line.
    CReadFailedLine *line = panel->detailsFailedLine();
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 15000);
    QCOMPARE(line->text(), text);
    QCOMPARE(m_boxes.texts, QStringList());

    // The room was made with 201 and 100 only, so 202 among the members can come from nowhere but
    // this answer. That is why the wait after the click looks for it.
    const QJsonObject detail{{"info", QJsonObject{{"title", "主题房间"}}},
                             {"list", QJsonArray{QJsonObject{{"buId", "100"}, {"userId", 5}},
                                                 QJsonObject{{"buId", "202"}, {"userId", 202}, {"isDomains", 0}},
                                                 QJsonObject{{"buId", "201"}, {"userId", 201}, {"isDomains", 1}}}}};
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, reply(QStringLiteral("200"), detail)));
    const int asked = m_fake.requests(path).size();
    line->retryButton()->click();
    QTRY_VERIFY(ChatSession::getSession(id)->members().contains(QStringLiteral("202")));
    QCOMPARE(m_fake.requests(path).size(), asked + 1);
    QVERIFY(!line->isVisible());
    settle();
    QCOMPARE(m_boxes.texts, QStringList());
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it;
// without that the meta-object code would be missing at link time.
QTEST_MAIN(tst_CMsgChatView)
#include "tst_CMsgChatView.moc"
