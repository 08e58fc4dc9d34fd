/*
 * Drives COrganizationPage against a fake back end and checks what it shows, what it sends and
 * what it tells the user. The usual path is: set the canned reply with m_fake.setRoute, load an
 * organisation with loadOrganInfo, let the replies arrive with settle, click through form(), then
 * compare the logged requests, the answered boxes and the spied signals. A reply has to be set
 * before the step that asks for it. The hooks given to installDialogs and setPageMaker are static
 * and outlive a test, so the tests that set them clear them again at their end.
 */
#include "business/api/ApiService.h"
#include "business/api/records/OrganEmployeeInfo.h"
#include "business/cef3/KXDocumentBrowser.h"
#include "business/cef3/KXOrganizeOrderBrowser.h"
#include "business/contacts/CFriendsInfoPage.h"
#include "business/contacts/CFriendsList.h"
#include "business/contacts/IContactsWindows.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/conversation/MessagePictures.h"
#include "business/organisations/CDetailsPage.h"
#include "business/organisations/COrganizationPage.h"
#include "business/organisations/KXOrganSheet.h"
#include "business/organisations/QIconLabel.h"
#include "business/services/BeiJingTime.h"
#include "business/services/IImageViewer.h"
#include "business/services/KXTools.h"
#include "business/widgets/CStyleSheetTabWidget.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/business/organisations/KXOrganisationTestRig.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"
#include "ui/CKXList.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QImage>
#include <QtTest>

#include <functional>
#include <memory>

using namespace KXContactsTestRig;

// QObject has to stay the first base, as moc requires it. The rig is a private base, which
// supplies m_fake and m_dir without adding to the class's public interface.
class tst_OrganisationPageActions : public QObject, private KXOrganisationTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void rights_data();
    void rights();
    void friendRequest();
    void failedChatLookUpIsToldOnce_data();
    void failedChatLookUpIsToldOnce();
    void deleteAndMove();
    void savedTagsReloadTheOrganisationOnView_data();
    void savedTagsReloadTheOrganisationOnView();
    void webAddresses_data();
    void webAddresses();
    void chatRecordFilters();
    void contactsPageShowsFoundOrganisation();
};

void tst_OrganisationPageActions::initTestCase()
{
    setUp();
}

// QtTest calls this before each data row as well, not just before each test function, so no row
// may count on what an earlier one left behind.
void tst_OrganisationPageActions::init()
{
    resetCase();
}

void tst_OrganisationPageActions::cleanupTestCase()
{
    finishRun();
}

// Crosses who is logged in with the friend state. A main account or position "1" gets
// pushButtonAdd for a stranger and the delete and move buttons for a friend; other logins get none
// of the three. The label editor follows isMain alone: a check box while there are no labels, a
// button once there are some.
void tst_OrganisationPageActions::rights_data()
{
    QTest::addColumn<int>("isMain");
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("friends");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("buttons"); // the visible ones
    QTest::addColumn<QString>("editor");      // label-editing control: "", "check box", "button"
    QTest::addColumn<int>("stripHeight");

    // Kept in the order in which rights() walks the buttons (add, delete, move), because the lists
    // are compared element by element.
    const QStringList friendActions{"pushButtonDel", "pushButtonMove"};
    QTest::newRow("main account, friend, no labels") << 1 << QString() << 1 << QStringList() << friendActions
                                                     << "check box" << 25;
    QTest::newRow("main account, not a friend, labels")
            << 1 << QString() << 0 << QStringList({"老客户", "VIP"}) << QStringList({"pushButtonAdd"}) << "button" << 25;
    // Labels are present and the organisation is a friend, yet no editor is expected: position "1"
    // gives the friend actions but not the label editing.
    QTest::newRow("position 1, friend") << 0 << QStringLiteral("1") << 1 << QStringList({"老客户"}) << friendActions
                                        << QString() << 25;
    // The friend state is 2 here and still offers pushButtonAdd, so the state must be compared
    // with 1 and not merely tested for being non-zero.
    QTest::newRow("position 1, not a friend") << 0 << QStringLiteral("1") << 2 << QStringList()
                                              << QStringList({"pushButtonAdd"}) << QString() << 25;
    QTest::newRow("neither, friend") << 0 << QStringLiteral("2") << 1 << QStringList() << QStringList() << QString() << 25;
    QTest::newRow("neither, not a friend") << 0 << QString() << 0 << QStringList() << QStringList() << QString() << 25;
}

void tst_OrganisationPageActions::rights()
{
    QFETCH(int, isMain);
    QFETCH(QString, position);
    QFETCH(int, friends);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, buttons);
    QFETCH(QString, editor);
    QFETCH(int, stripHeight);

    // The login comes before the page is built and loaded, so that whatever the page reads of it
    // on the way is already this row's.
    setLogin(QStringLiteral("4"), isMain, position);
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(companyOrgan(), friends, labels)));
    COrganizationPage page;
    // Before a reply is in, the page does not know whether the organisation is a friend, so it
    // must not offer the request yet.
    QVERIFY(page.form().pushButtonAdd->isHidden());
    page.loadOrganInfo(31, 501);
    settle();

    // The page is never shown here, so isVisible() would be false for all its children. isHidden()
    // reports whether the button itself was hidden, which is what the page decides.
    QStringList visible;
    for (QPushButton *button : {page.form().pushButtonAdd, page.form().pushButtonDel, page.form().pushButtonMove})
        if (!button->isHidden())
            visible << button->objectName();
    QCOMPARE(visible, buttons);
    QVERIFY(!page.form().pushButtonChat->isHidden());
    QVERIFY(!page.form().labelIdentification->isHidden());
    // Stays empty when labelEditor() gives null, since qobject_cast of null is null; that matches
    // the rows whose editor is an empty string.
    QString control;
    if (qobject_cast<QCheckBox *>(page.labelEditor()))
        control = QStringLiteral("check box");
    else if (qobject_cast<QPushButton *>(page.labelEditor()))
        control = QStringLiteral("button");
    QCOMPARE(control, editor);
    QCOMPARE(page.form().frameLabel->height(), stripHeight);
    // One QLabel is expected for each tag. The editor is a check box or a push button, not a
    // QLabel, so it does not add to the count: two labels plus the button still give 2.
    QCOMPARE(page.form().frameLabel->findChildren<QLabel *>().size(), labels.size());
    QCOMPARE(page.form().tabWidget->count(), 2);
}

// Takes one page through four clicks on pushButtonAdd: cancelled, refused, sent, and sent with
// pinning. The request log runs on through all of them, which is why the newest entry is read with
// last().
void tst_OrganisationPageActions::friendRequest()
{
    // While chosenGroup keeps its default the chooser counts as cancelled, which the first click
    // relies on. The 5 set later is expected back as tradeRelation.
    KXRecordingWindows windows;
    KXBoxAnswerer boxes;
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(with(companyOrgan(), {{"isCertified", 1}}), 0)));
    COrganizationPage page;
    page.loadOrganInfo(0, 501);
    settle();
    // The certification value 1 hides the mark, whereas rights() expects it shown for the
    // unchanged companyOrgan().
    QVERIFY(page.form().labelIdentification->isHidden());

    // Cancelled: no request.
    page.form().pushButtonAdd->click();
    settle();
    QCOMPARE(m_fake.requests(kRequest).size(), 0);

    // Refused by the back end: the page tells the server's message once; the
    // reply still reaches the chooser's hints, marked as told.
    windows.chosenGroup = 5;
    QVERIFY(m_fake.setRoute(kRequest, KXJsonApiFake::Json, refused(QStringLiteral("无权添加好友"))));
    // Attached after the load, so the messages of the loading replies are not among those spied.
    QSignalSpy reported(ApiService::instance(), &ApiService::setReturnMessage);
    page.form().pushButtonAdd->click();
    settle();
    // Checked first because last() on an empty list is not allowed.
    QVERIFY(!reported.isEmpty());
    QCOMPARE(reported.last().at(0).value<ApiResponseHeader>().getReturnMsg(), QStringLiteral("无权添加好友"));
    QVERIFY(reported.last().at(0).value<ApiResponseHeader>().isToldByAction());
    QTRY_COMPARE(boxes.texts, QStringList({"无权添加好友"}));
    // The next click depends on this: click() does nothing on a disabled button, so a page that
    // left it disabled would send no further request.
    QVERIFY(page.form().pushButtonAdd->isEnabled());
    boxes.texts.clear();

    // Sent: the trade relation chosen, no pinning for an ordinary friend.
    QVERIFY(m_fake.setRoute(kRequest, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"isDialog", 0}})));
    page.form().pushButtonAdd->click();
    QTRY_COMPARE(boxes.texts, QStringList({"您的好友申请已发送，请等待对方回应"}));
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kRequest).last();
    QCOMPARE(sent.value("friendOrganID").toInt(), 501);
    QCOMPARE(sent.value("tradeRelation").toInt(), 5);
    QCOMPARE(sent.value("top").toInt(), 0);
    QCOMPARE(boxes.texts, QStringList({"您的好友申请已发送，请等待对方回应"}));
    QCOMPARE(m_fake.requests(kStick).size(), 0);

    // A service station: pinned when the user agrees.
    boxes.setDialogAnswer(QStringLiteral("pushButtonYes"));
    QVERIFY(m_fake.setRoute(kStick, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    QVERIFY(m_fake.setRoute(kRequest, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"isDialog", 1}})));
    page.form().pushButtonAdd->click();
    QTRY_COMPARE(boxes.dialogs, QStringList({"CPromptDialog"}));
    // Pinning is a request of its own, sent after the yes, with top 1; the plain friend request
    // above carried top 0.
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kStick).size(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kStick).last().value("top").toInt(), 1);
    // The pinning's answer is in while the boxes are still answered here: a
    // late one would come up over the next test's page with nobody to close it.
    settle();
    // The list was last cleared after the refusal, so it holds one text from the ordinary friend
    // and one from the service station, and nothing from the pinning.
    QCOMPARE(boxes.texts, QStringList({"您的好友申请已发送，请等待对方回应", "您的好友申请已发送，请等待对方回应"}));
}

// A refusal puts the server's text behind the page's own prefix, and a dropped connection puts a
// client text there. An empty employeeList is a successful answer, so the user is told nothing.
void tst_OrganisationPageActions::failedChatLookUpIsToldOnce_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("told");

    QTest::newRow("refused") << QString(KXJsonApiFake::Json) << refused(QStringLiteral("系统繁忙"))
                             << QStringList{QStringLiteral("企业成员加载失败：系统繁忙")};
    QTest::newRow("no answer") << QString(KXJsonApiFake::Close) << QString()
                               << QStringList{QStringLiteral("企业成员加载失败：服务器没有应答，请检查网络。")};
    QTest::newRow("read, nobody to talk to")
            << QString(KXJsonApiFake::Json)
            << KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("employeeList"), QJsonArray()}})
            << QStringList();
}

// 沟通 asks for the company's members first: a look-up that fails opens
// nothing and says so once, over the page.
void tst_OrganisationPageActions::failedChatLookUpIsToldOnce()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QStringList, told);

    // Held until the test ends. The row with the dropped connection expects one request, and a
    // retry would make it two.
    const KXApiTestTools::OneAttempt once;
    KXBoxAnswerer boxes;
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(companyOrgan())));
    COrganizationPage page;
    page.loadOrganInfo(31, 501);
    settle();
    // Shows that the load brought up no box, so the texts compared at the end come from the
    // look-up.
    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(m_fake.setRoute(kMembers, behaviour, body));
    page.form().pushButtonChat->click();
    settle();
    // The log is not cleared between load and click, so a count of 1 also shows that loading does
    // not ask for the members by itself.
    QCOMPARE(m_fake.requests(kMembers).size(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kMembers).value(0).value("queryOrganId").toInt(), 501);
    QCOMPARE(boxes.texts, told);
}

// Group 31, given at load, is the value to follow: it is offered to the move chooser, sent as
// groupID and handed back by sgJumpGroupPage.
void tst_OrganisationPageActions::deleteAndMove()
{
    KXBoxAnswerer boxes;
    // Deleting and moving ask for confirmation first. The question is recorded in boxes.texts too,
    // so the checks below look at the last text or count one text instead of comparing the whole
    // list.
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    COrganizationPage page;
    QSignalSpy updates(&page, &COrganizationPage::sgUpdateGroupMember);
    QSignalSpy back(&page, &COrganizationPage::sgJumpGroupPage);
    page.loadOrganInfo(31, 501);
    settle();

    // Refused: told once, nothing emitted.
    QVERIFY(m_fake.setRoute(kRemove, KXJsonApiFake::Json, refused(QStringLiteral("无权删除好友"))));
    page.form().pushButtonDel->click();
    settle();
    QTRY_COMPARE(boxes.texts.last(), QStringLiteral("无权删除好友"));
    QCOMPARE(boxes.texts.count(QStringLiteral("无权删除好友")), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kRemove).last().value("friendOrganID").toInt(), 501);
    QCOMPARE(updates.count(), 0);
    // A refused delete leaves the friend in place, so the button stays shown and enabled; the
    // second click needs that.
    QVERIFY(page.form().pushButtonDel->isEnabled());
    QVERIFY(!page.form().pushButtonDel->isHidden());

    QVERIFY(m_fake.setRoute(kRemove, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    page.form().pushButtonDel->click();
    // The refused delete emitted nothing, so this first signal belongs to the accepted one.
    QTRY_COMPARE(updates.count(), 1);
    QCOMPARE(boxes.texts.last(), QStringLiteral("已删除该机构好友"));

    // Move: the chooser is given the present group; cancelled means no call.
    QList<int> offered;
    int choice = 0;
    // Stands in for the group chooser. Returning false means cancelled; otherwise followUp gets
    // the new group and a callback for letting the chooser go, empty here because no window was
    // opened. The lambda refers to locals, so the hook must be removed before they end.
    COrganizationPage::installDialogs({[&](QWidget *, int current, const COrganizationPage::Dialogs::FollowUp &followUp) {
                                           offered << current;
                                           if (choice == 0)
                                               return false;
                                           followUp(choice, [] {});
                                           return true;
                                       },
                                       {}});
    page.form().pushButtonMove->click();
    settle();
    QCOMPARE(m_fake.requests(kMove).size(), 0);
    choice = 33;
    QVERIFY(m_fake.setRoute(kMove, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    page.form().pushButtonMove->click();
    QTRY_COMPARE(updates.count(), 2);
    const QVariantMap moved = KXApiTestTools::sentParams(m_fake, kMove).last();
    QCOMPARE(moved.value("friendOrganID").toInt(), 501);
    QCOMPARE(moved.value("groupID").toInt(), 31);
    QCOMPARE(moved.value("newGroupID").toInt(), 33);
    // Two entries, one from the cancelled click and one from the real move: the chooser is asked
    // both times and both times gets 31 as the present group.
    QCOMPARE(offered, QList<int>({31, 31}));
    QCOMPARE(updates.count(), 2);
    COrganizationPage::installDialogs({});

    page.form().pushButtonBack->click();
    QCOMPARE(back.count(), 1);
    // Still 31 after the move to 33: Back reports the group the page was loaded with.
    QCOMPARE(back.at(0).at(0).toInt(), 31);
}

void tst_OrganisationPageActions::savedTagsReloadTheOrganisationOnView_data()
{
    QTest::addColumn<bool>("otherOpened");
    QTest::newRow("organisation still on view") << false;
    QTest::newRow("another organisation opened before the answer") << true;
}

// Tags the server took, also after their dialog was ended, reload the
// organisation they were set for while the page still shows it.
void tst_OrganisationPageActions::savedTagsReloadTheOrganisationOnView()
{
    QFETCH(bool, otherOpened);
    // Filled by the hook below and called later by the test, which thus decides when the server's
    // yes arrives, before or after another organisation is opened.
    std::function<void()> saved;
    COrganizationPage::installDialogs(
            {{}, [&saved](QWidget *, int, int organId, const std::function<void()> &, const std::function<void()> &done) {
                 QCOMPARE(organId, 501);
                 saved = done;
             }});
    COrganizationPage page;
    page.loadOrganInfo(31, 501);
    settle();
    // The cast gives null unless the case starts with a main account and an organisation without
    // labels, the combination for which rights() expects a check box.
    auto *editor = qobject_cast<QCheckBox *>(page.labelEditor());
    QVERIFY(editor);
    editor->click();
    QVERIFY(saved);
    if (otherOpened) {
        page.loadOrganInfo(31, 502);
        settle();
    }
    // Counted after the possible second load, so the comparison measures what saved() alone
    // causes: one more request while 501 is on view, none once 502 has replaced it.
    const int loads = m_fake.requests(kOrgan).size();

    saved();
    settle();
    QCOMPARE(m_fake.requests(kOrgan).size(), loads + (otherOpened ? 0 : 1));
    COrganizationPage::installDialogs({});
}

// toolsHost and localServer are inputs, while token is the expected result: whether the addresses
// may carry the access token. With the tools host elsewhere the addresses keep the old base, and
// the token has to be left out.
void tst_OrganisationPageActions::webAddresses_data()
{
    QTest::addColumn<QString>("toolsHost");
    QTest::addColumn<bool>("token");
    QTest::addColumn<bool>("localServer");

    // The pages' base address stays the first one configured
    // (https://tools.example.test); the second row's service lives elsewhere.
    // While the local server runs, every tab is a route of the local page.
    QTest::newRow("service host") << QStringLiteral("https://tools.example.test/index") << true << false;
    QTest::newRow("host not the service's") << QStringLiteral("https://elsewhere.example.test/index") << false
                                            << false;
    QTest::newRow("local pages") << QStringLiteral("https://tools.example.test/index") << true << true;
}

void tst_OrganisationPageActions::webAddresses()
{
    QFETCH(QString, toolsHost);
    QFETCH(bool, token);
    QFETCH(bool, localServer);

    // Set up before the first QVERIFY, because a failing QVERIFY returns from the function at once
    // and would otherwise leave the local server running.
    const auto stopServer = qScopeGuard([] { KXTools::release(); });
    if (localServer) {
        // QFile::link fails when the name is already taken, so a link that is there already is
        // accepted as well.
        QVERIFY(QFile::link(QStringLiteral(TEV_SERVER_PATH), m_dir.filePath(QStringLiteral("tev-server")))
                || QFileInfo::exists(m_dir.filePath(QStringLiteral("tev-server"))));
        KXTools::startLocalServer();
        QVERIFY(KXTools::isLocalServerRunning());
    }
    KXConfiger::instance()->setToolsHost(toolsHost);
    TRV::RunConfig::instance()->setWebPackagePath(QStringLiteral("kx"));
    KXUser *me = KXPlatform::instance()->getContextService()->GetMySelf();
    me->setOrgId(QStringLiteral("100"));
    // The space here and the &, = and # in the token check the percent-encoding. Left as they are,
    // & would start a new parameter and # would cut off the rest as a fragment; "t&k=1#" has to
    // become "t%26k%3D1%23".
    me->setExtendParam(QStringLiteral("userId"), QStringLiteral("u 1"), QStringLiteral("business"));
    me->setExtendParam(QStringLiteral("accessToken"), QStringLiteral("t&k=1#"), QStringLiteral("business"));
    COrganizationPage page;
    page.loadOrganInfo(31, 501);
    settle();

    // With the local server each address is a route behind the # of one page. The "kx" in that
    // path is the web package path set above.
    const QString base = KXConfiger::instance()->getBusinessBaseUrl()
        + (localServer ? QStringLiteral("/static/kx/dist/wyx.html#") : QString());
    const QString tokenParam = QStringLiteral("&accessToken=t%26k%3D1%23");
    // Compared as a whole, so the order of the parameters counts. The user's own organisation,
    // 100, goes out as userbuid and organId, and the organisation on view, 501, as orgID.
    const QString history = base + QStringLiteral("/tools/dialog/historyorder?channel=PC&appCode=APP&userId=u%201"
                                                  "&userbuid=100&organId=100")
        + (token ? tokenParam : QString()) + QStringLiteral("&isDialog=1&orgID=501");
    QCOMPARE(page.historyOrderAddress(), history);
    QVERIFY(page.documentAddress().startsWith(base + QStringLiteral("/tools/dialog/document?channel=PC")));
    QVERIFY(page.documentAddress().endsWith(QStringLiteral("&linkOrganID=501&isDialog=1")));
    QVERIFY2(page.shopAddress().startsWith(base + QStringLiteral("/business/salerStore?channel=PC")),
             qPrintable(page.shopAddress()));
    QVERIFY(page.shopAddress().endsWith(QStringLiteral("&puborganid=501&grpId=31&isDialog=1")));
    for (const QString &address : {page.documentAddress(), page.shopAddress()})
        QCOMPARE(address.contains(tokenParam), token);
    // The address functions could be right while a tab was opened with something else, so the
    // embedded browsers are asked for their current address too.
    QCOMPARE(page.form().frameHistoryOrder->currentUrl(), history);
    QCOMPARE(page.form().frameDocument->currentUrl(), page.documentAddress());
    QCOMPARE(page.form().frameOrganShop->currentUrl(), page.shopAddress());
}

void tst_OrganisationPageActions::chatRecordFilters()
{
    OrganEmployeeInfo colleague;
    colleague.id = 41;
    colleague.nickName = QStringLiteral("小王");
    DataContext::setMyColleague({colleague});
    COrganizationPage page;
    // Loading twice shows that the filters are refilled and not appended to: a page that only
    // added entries would have 6 file kinds instead of 3 and 2 colleagues instead of 1.
    for (int load = 0; load < 2; ++load) {
        page.loadOrganInfo(31, 501);
        settle();
    }
    const COrganizationPageForm &form = page.form();
    QCOMPARE(form.comboBoxFiles->count(), 3);
    QCOMPARE(form.comboBoxFiles->itemText(2), QStringLiteral("文件"));
    QCOMPARE(form.comboboxMyEmployee->count(), 1);
    QCOMPARE(form.comboboxMyEmployee->itemData(0).toInt(), 41);
    // No counterpart is on offer, which sets up the case below where a filter changes with nobody
    // chosen.
    QCOMPARE(form.comboBoxOtherEmployee->count(), 0);
    // The expected date comes from BeiJingTime and not from the local clock, which may be on
    // another day in a different time zone.
    QCOMPARE(form.labelCalendarVal->text(), BeiJingTime::today().toString(QStringLiteral("yyyy-MM-dd")));

    // With no counterpart chosen, a filter change never fills the records.
    form.comboBoxFiles->setCurrentIndex(1);
    QVERIFY(page.chatSessionIds().isEmpty());
    QCOMPARE(form.listWidget->count(), 0);
}

void tst_OrganisationPageActions::contactsPageShowsFoundOrganisation()
{
    // Has to be in place before OnItemClicked, which needs the organisation page; the cast below
    // relies on this maker's type.
    IContactsWindows::setPageMaker(IContactsWindows::Page::Organisation, [] { return new COrganizationPage(7); });
    CFriendsInfoPage contacts;
    // Marks the list as searching, so the organisation opened next counts as a found one and Back
    // has a search to end.
    contacts.friendsList()->setSearching(true);
    contacts.OnItemClicked(501);
    settle();
    auto *page = qobject_cast<COrganizationPage *>(contacts.organPage());
    QVERIFY(page);
    QCOMPARE(contacts.stack()->currentWidget(), page);
    QCOMPARE(page->form().labelTitleNick->text(), QStringLiteral("顺达汽配"));

    // Back from a found organisation ends the search.
    page->form().pushButtonBack->click();
    QVERIFY(!contacts.friendsList()->isSearching());
    IContactsWindows::setPageMaker(IContactsWindows::Page::Organisation, {});
}

// The class with Q_OBJECT is defined in a .cpp file, so moc's output must be included after it;
// without that the meta-object is missing at link time.
QTEST_MAIN(tst_OrganisationPageActions)
#include "tst_OrganisationPageActions.moc"
