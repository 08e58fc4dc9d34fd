/*
 * Builds the main window on fake servers, a recording browser and replaced window parts, then
 * checks how it answers notices, replies, page messages and close requests. A case loads the menus
 * and account it needs, calls makeWindow(), and raises an event through the event receiver, the
 * event router, a page message or a direct call. The outcome is read from what the fakes recorded:
 * boxes met by a BoxAnswerer, requests held by m_api, and the exits, quits and restart lists in
 * m_parts. An answerer must exist before the step that opens a box, because the box runs its own
 * loop inside that step. Results that arrive through the network or the pool are polled with QTRY
 * macros, while direct results are compared at once.
 */
#include "business/shell/CTRVMainWindow.h"

#include "business/api/ApiResponseReporter.h"
#include "business/api/ApiService.h"
#include "business/cef3/JsOperations.h"
#include "business/cef3/KXMineBrowser.h"
#include "business/context/DataContext.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/PHPUpdater.h"
#include "business/services/WriteVerdict.h"
#include "business/shell/CDebugMsgDlg.h"
#include "business/shell/CTRVMainMenu.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXMainWindowParts.h"
#include "business/shell/KXRestartHandover.h"
#include "business/shell/MainWindowEventRouter.h"
#include "business/widgets/CPushButtonOnlineState.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "support/kx_base/GuiThreadCall.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/shell/KXMainWindowTestRig.h"
#include "tests/business/shell/KXPageTestTools.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <thread>

// Qt Test runs the private slots in the order of declaration and calls init() and cleanup() around
// each data row, so a row does not inherit the window of the row before. The rig is a private
// base: its members, such as m_window, m_parts, m_api and m_browser, are shared state that the
// cases use directly.
class tst_MainWindowEvents : public QObject, private KXMainWindowTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void friendNoticesOpenTheContacts_data();
    void friendNoticesOpenTheContacts();
    void chatLayerReachesTheWindow();
    void minePageRefreshesOwnAccount();
    void newsFlashesTheWindow_data();
    void newsFlashesTheWindow();
    void remoteLoginRestartsOnce();
    void replyNotices_data();
    void replyNotices();
    void conflictLogsOut();
    void logoutAndRestartArguments();
    void closeQuestionFollowsIni();
    void staffAreAskedEveryTime();
    void workStatusWaitsForTheServer_data();
    void workStatusWaitsForTheServer();
    void organRefreshTellsItsOutcome_data();
    void organRefreshTellsItsOutcome();

private:
    // The recording view of the window's 我的 page once it is made, else null.
    KXRecordingBrowserView *mineView(CTRVMainWindow *window);
};

void tst_MainWindowEvents::initTestCase()
{
    setUp();
}

void tst_MainWindowEvents::cleanupTestCase()
{
    finishRun();
}

void tst_MainWindowEvents::init()
{
    resetCase();
}

void tst_MainWindowEvents::cleanup()
{
    finishCase();
}

void tst_MainWindowEvents::friendNoticesOpenTheContacts_data()
{
    QTest::addColumn<int>("organType");
    QTest::addColumn<uint>("event");
    QTest::addColumn<bool>("requests"); // the page lists the friend requests, else its entry 1

    QTest::newRow("friend request") << int(TRV_ORGANIZE_SCOPE_NONE) << uint(UIEventFriendRequests) << true;
    QTest::newRow("new friend") << int(TRV_ORGANIZE_SCOPE_NONE) << uint(UIEventNewFriends) << false;
    // This row expects the same result as the first one, so the organisation type alone must not
    // keep the contacts page shut.
    QTest::newRow("friend request, first kind") << int(TRV_ORGANIZE_SCOPE_FIRST) << uint(UIEventFriendRequests)
                                                << true;
}

// A first-kind organisation whose menus offer the contacts page is shown
// its new friends like any other.
void tst_MainWindowEvents::friendNoticesOpenTheContacts()
{
    QFETCH(int, organType);
    QFETCH(uint, event);
    QFETCH(bool, requests);
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5006"), QStringLiteral("mmFriends"))});
    DataContext::setOrganType(TRV_ORGANIZE_SCOPE(organType));
    CTRVMainWindow *window = makeWindow();
    // The start page is checked first, so that index 1 further down can come from the event alone.
    QCOMPARE(window->pages()->currentIndex(), 0);
    // The notice is handled inside this call, which is why the page is compared without waiting.
    EventMessageReceiver::instance()->notifyUIEvent(event, KXEventMessage());
    QCOMPARE(window->pages()->currentIndex(), 1);
    QVERIFY(m_parts->contacts);
    // The two records exclude each other: a friend request leaves entries empty and counts one
    // request list, a new friend leaves entries at {1} and counts none.
    QCOMPARE(m_parts->contacts->entries, requests ? QList<int>() : QList<int>{1});
    QCOMPARE(m_parts->contacts->requestLists, requests ? 1 : 0);
}

void tst_MainWindowEvents::chatLayerReachesTheWindow()
{
    // Only this one menu is loaded, yet its page is expected at index 2 below: the page index does
    // not count the loaded menus.
    loadMenus({menuItem(QStringLiteral("5005"), QStringLiteral("mmMine"))});
    CTRVMainWindow *window = makeWindow();
    QCOMPARE(IChatShell::current()->mainWindow(), window);
    // The status starts at 1, so the 2 read back can only have come through the chat layer's call.
    DataContext::updateMyself([](UserInfo &user) { user.workStatus = 1; });
    IChatShell::current()->setWorkStatus(2);
    QCOMPARE(DataContext::getMyself().workStatus, 2);
    KXEventMessage mine;
    IChatShell::current()->notifyUIEvent(UIEventIntegral, mine);
    QCOMPARE(window->pages()->currentIndex(), 2);

    // The chat layer must let go of the window when it is destroyed. m_window belongs to the rig
    // and is cleared at once, so that it does not dangle.
    delete m_window;
    m_window = nullptr;
    QCOMPARE(IChatShell::current()->mainWindow(), nullptr);
}

// Looks up the page by its object name, then picks among the recorded views the last one whose
// parent is that page. The result is null when the page or its view is missing, or when the view
// is not created in time, so callers verify it before sending messages.
KXRecordingBrowserView *tst_MainWindowEvents::mineView(CTRVMainWindow *window)
{
    auto *mine = window->findChild<KXMineBrowser *>(QStringLiteral("pageMinePage"));
    KXRecordingBrowserView *view = nullptr;
    for (KXRecordingBrowserView *made : m_browser.views()) {
        // The page is tested before the parents are compared, since a view without a parent would
        // otherwise match a missing page.
        if (mine && made->parentWidget() == mine)
            view = made;
    }
    // A view takes messages here only after its creation, which needs the event loop; qWaitFor
    // turns it until then. Without a view the wait is skipped.
    return view && QTest::qWaitFor([view] { return view->isCreated(); }) ? view : nullptr;
}

void tst_MainWindowEvents::minePageRefreshesOwnAccount()
{
    KXUser *me = KXPlatform::instance()->getContextService()->GetMySelf();
    const UserInfo before = DataContext::getMyself();
    // The platform context and DataContext each hold the own account. Both get the same ID here,
    // and the account gets company 12 so that there is a company to ask for.
    DataContext::updateMyself([me](UserInfo &user) {
        user.buID = me->getID();
        user.organID = 12;
    });
    // The avatar's key; the client asks for it scaled, and the fake store
    // answers a scaled picture with the object's bytes at the end.
    const QString key = QStringLiteral("logo/user/%1_logo").arg(me->getExtID());
    const auto storeAvatar = [this, &key](const QByteArray &bytes) { m_store.putObject(kBucket, key, bytes); };
    // Reads the path and the file anew at each call, so it can be polled: it is false while the
    // file is absent or still holds the earlier picture. Only the end is compared, because a
    // scaled answer has other bytes in front.
    const auto avatarIs = [me](const QByteArray &bytes) {
        QFile file(me->getAvatar());
        return file.open(QIODevice::ReadOnly) && file.readAll().endsWith(bytes);
    };
    const auto organAsked = [this] {
        for (const KXJsonApiFake::Request &request : m_api.requests()) {
            // The path alone is not enough: the body must also name queryOrganId, so another kind
            // of request to the same path does not count.
            if (request.path.endsWith(QLatin1String("/oum202")) && request.body.contains(QLatin1String("queryOrganId")))
                return true;
        }
        return false;
    };
    storeAvatar("first avatar");

    // The window fetches both once when it starts.
    CTRVMainWindow *window = makeWindow();
    // Both fetches run beside the test, so each is polled for rather than compared once.
    QTRY_VERIFY(avatarIs("first avatar"));
    QTRY_VERIFY(organAsked());
    // Clears the recorded requests. Otherwise the request from the start would already satisfy the
    // second organAsked() and the page's message would prove nothing.
    QVERIFY(m_api.reset());
    KXRecordingBrowserView *view = mineView(window);
    QVERIFY(view);

    // The page changed the avatar: the new one is fetched from the store.
    storeAvatar("second avatar");
    view->sendMessage(QStringLiteral("{\"type\":\"updateUserInfo\",\"params\":{\"avatar\":true}}"));
    QTRY_VERIFY(avatarIs("second avatar"));

    // The page changed the company: it is asked for again, and the user,
    // who pressed for it, is told how it went.
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    view->sendMessage(QStringLiteral("{\"type\":\"updateOrganInfo\"}"));
    QTRY_VERIFY(organAsked());
    // The answerer was made after the avatar step, so its single text belongs to the company
    // refresh.
    QTRY_COMPARE(answerer.texts.size(), 1);
    // DataContext is reached through static calls and outlives the window, so the account from
    // before the case is put back.
    DataContext::setMyself(before);
}

void tst_MainWindowEvents::newsFlashesTheWindow_data()
{
    QTest::addColumn<QString>("sender"); // empty: a push notice
    QTest::addColumn<bool>("shown");     // for a push notice: any type but 400
    QTest::addColumn<bool>("flashes");

    QTest::newRow("message of another user") << "200" << true << true;
    // User 100 is the own account in this table: the same shown message flashes the window when
    // 200 sends it and does not when 100 does.
    QTest::newRow("own message") << "100" << true << false;
    QTest::newRow("hidden message") << "200" << false << false;
    QTest::newRow("push notice") << "" << true << true;
    QTest::newRow("push notice of type 400") << "" << false << false;
}

// A push notice goes straight to the router, with type 300 standing for a shown one and 400 for a
// hidden one. A chat message takes the longer way: it is stored in the platform context first,
// then announced by an event that carries only its IDs.
void tst_MainWindowEvents::newsFlashesTheWindow()
{
    QFETCH(QString, sender);
    QFETCH(bool, shown);
    QFETCH(bool, flashes);
    loadMenus({});
    CTRVMainWindow *window = makeWindow();
    if (sender.isEmpty()) {
        PushMessage notice;
        notice.noticeType = shown ? 300 : 400;
        window->eventRouter()->on_pushMessage(notice);
    } else {
        const QString room = QStringLiteral("flash") + KXConfiger::instance()->getMucDomain();
        KXMessage message;
        // The row's name is part of the message ID, so a message stored by one row is not mistaken
        // for that of another.
        message.setID(QStringLiteral("f-") + QString::fromLatin1(QTest::currentDataTag()));
        message.setSessionId(room);
        message.setSenderId(sender);
        message.setIsShow(shown);
        KXPlatform::instance()->getContextService()->OnAddMessage(message, false);
        // The event names the message by room and ID, so the context must be able to find it
        // before the event is sent; a failed lookup would look like a window that rightly stays
        // still.
        QVERIFY(KXPlatform::instance()->getContextService()->GetKXMessage(room, message.getID()));
        KXEventMessage added;
        added.setID(room);
        added.setInfoString(message.getID());
        window->eventRouter()->onNotifyUIEvent(KXPlatformEvent::MessageAdded, added);
        // A message the context does not hold does nothing.
        added.setInfoString(QStringLiteral("unknown"));
        // In the rows that expect no flash, a flash caused by the unknown ID would show in the
        // comparison below.
        window->eventRouter()->onNotifyUIEvent(KXPlatformEvent::MessageAdded, added);
    }
    QCOMPARE(window->isFlashing(), flashes);
}

// Code 300 is reported twice and code 500 once, and two boxes are expected: the second 300 neither
// warns nor restarts again, while the later reply still gets its own box.
void tst_MainWindowEvents::remoteLoginRestartsOnce()
{
    loadMenus({});
    makeWindow();
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    ApiResponseHeader header;
    header.setReturnCode(QStringLiteral("300"));
    header.setReturnMsg(QStringLiteral("账号已在别处登录"));
    ApiResponseHeader later;
    later.setReturnCode(QStringLiteral("500"));
    later.setReturnMsg(QStringLiteral("之后的回复"));
    // Reply headers are reported on the pool threads that ran the calls, and
    // reach the window as every reply's header does. Both hand-overs are our
    // own, which the thread sanitizer sees; a signal emitted on the pool would
    // carry its copy through Qt's queue, which it does not see.
    runOnPool([header, later] {
        // The order matters: the repeated 300 comes before the 500, so once the box of the 500 is
        // seen the repeat has been reported too.
        ApiResponseReporter::report(header);
        ApiResponseReporter::report(header);
        ApiResponseReporter::report(later);
    });
    // The later reply may open its box over the warning, inside the warning's own loop.
    QTRY_COMPARE(answerer.texts.size(), 2);
    QVERIFY(answerer.texts.contains(QStringLiteral("账号已在别处登录")));
    QVERIFY(answerer.texts.contains(QStringLiteral("之后的回复")));
    // Restarted after the exit, which releases the login; the program's own
    // path stands first only as in every restart list, which start-up drops.
    QCOMPARE(m_parts->restartArguments, QList<QStringList>{QCoreApplication::arguments()});
    // The list holds one single 0, so the two reports of code 300 led to one exit.
    QCOMPARE(m_parts->exits, QList<int>{0});
}

void tst_MainWindowEvents::replyNotices_data()
{
    // A row gives the reply's code, message and error detail, the client type and whether the
    // action tells the user itself. The last two columns are the outcome, and no row expects both
    // the box and the debug dialog.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("clientType"); // the stored number; "2" is the production client
    QTest::addColumn<bool>("toldByAction"); // the action that asked shows its own box
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("debugDialog");

    QTest::newRow("success") << "200" << "成功" << "" << "3" << false << false << false;
    QTest::newRow("page code OMB-") << "OMB-17" << "失败" << "" << "3" << false << false << false;
    QTest::newRow("page code OGS-") << "OGS-3" << "失败" << "" << "3" << false << false << false;
    QTest::newRow("lower-case prefix is not silent") << "ogs-3" << "失败" << "" << "3" << false << true << false;
    QTest::newRow("SYS-212") << "SYS-212" << "失败" << "" << "3" << false << false << false;
    QTest::newRow("1001 with a message") << "1001" << "失败" << "" << "3" << false << false << false;
    // Without a message nothing is opened, not even the debug dialog, although the detail is
    // filled and the client type is 3.
    QTest::newRow("error without a message") << "500" << "" << "detail" << "3" << false << false << false;
    QTest::newRow("error with a message") << "500" << "服务器忙" << "" << "3" << false << true << false;
    // The next four rows send the same reply. With client type 3 the detail opens the debug
    // dialog, whether or not the action tells the user. With type 2 the detail is left out and the
    // message gets a box, unless the action already shows one.
    QTest::newRow("error detail, test client: debug dialog") << "500" << "服务器忙" << "detail" << "3" << false << false << true;
    QTest::newRow("error detail, production client: box") << "500" << "服务器忙" << "detail" << "2" << false << true << false;
    QTest::newRow("told by its action: no second box") << "500" << "服务器忙" << "detail" << "2" << true << false << false;
    QTest::newRow("told by its action, test client: debug dialog") << "500" << "服务器忙" << "detail" << "3" << true << false
                                                                  << true;
}

void tst_MainWindowEvents::replyNotices()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, error);
    QFETCH(QString, clientType);
    QFETCH(bool, toldByAction);
    QFETCH(bool, shown);
    QFETCH(bool, debugDialog);
    loadMenus({});
    KXConfiger::instance()->setClientType(clientType);
    CTRVMainWindow *window = makeWindow();
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    ApiResponseHeader header;
    header.setReturnCode(code);
    header.setReturnMsg(message);
    header.setErrorMsg(error);
    header.setToldByAction(toldByAction);
    // The router is called directly, and the box or dialog is opened and answered inside the call,
    // so the answerer's records are complete on the next line.
    window->eventRouter()->onAppRemoteLogin(header);
    QCOMPARE(answerer.texts, shown ? QStringList{message} : QStringList());
    QCOMPARE(answerer.debugDialogs, debugDialog ? 1 : 0);
}

void tst_MainWindowEvents::conflictLogsOut()
{
    loadMenus({});
    makeWindow();
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    // The event is handled before this call returns: the box is answered in its own loop, then the
    // exit and the restart list are recorded.
    EventMessageReceiver::instance()->on_message_event(KXPlatformEvent::ImLoggedInElsewhere, KXEventMessage());
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("您的账号在其他电脑上登录，您将退出系统！")});
    QCOMPARE(m_parts->exits, QList<int>{0});
    QCOMPARE(m_parts->restartArguments.size(), 1);
    // Only the last two entries are compared, as the program's own arguments stand before them.
    // With one such argument the list has 3 entries, and mid(1) gives skip_update and logout.
    QCOMPARE(m_parts->restartArguments.first().mid(m_parts->restartArguments.first().size() - 2),
             (QStringList{QStringLiteral("skip_update"), QStringLiteral("logout")}));
}

// Restart and logout both start the program again but hand over different things. A restart keeps
// the login, passing the token by way of KXRestartHandover. A logout passes the word logout and no
// handover, and tells the server.
void tst_MainWindowEvents::logoutAndRestartArguments()
{
    loadMenus({});
    CTRVMainWindow *window = makeWindow();
    // A token with a striking text, so that it can be searched for in the joined arguments.
    DataContext::setAccessToken(QStringLiteral("tok-secret"));
    window->restart();
    window->logout(true, false);
    QCOMPARE(m_parts->restartArguments.size(), 2);
    const QStringList restart = m_parts->restartArguments.at(0);
    const QStringList logout = m_parts->restartArguments.at(1);
    // The last entry belongs to the handover and is cut off here, because its text is not fixed;
    // the rest must match exactly.
    QCOMPARE(restart.mid(0, restart.size() - 1), QCoreApplication::arguments() << QStringLiteral("skip_update"));
    // The token never stands on the command line.
    QVERIFY(!restart.join(QLatin1Char(' ')).contains(QStringLiteral("tok-secret")));
    KXRestartHandover::Content content;
    // take() gets the whole list, as the restarted program would, and must give back the token
    // that the list itself does not show.
    QVERIFY(KXRestartHandover::take(restart, &content));
    QCOMPARE(content.token, QStringLiteral("tok-secret"));
    // The whole list is compared, so an additional handover entry after logout would fail here.
    QCOMPARE(logout, QCoreApplication::arguments() << QStringLiteral("skip_update") << QStringLiteral("logout"));
    QTRY_COMPARE(sent(QStringLiteral("/trv2/oum110")).size(), 1);
    // A plain logout leaves the work status out of the request; the staff case below expects it to
    // be sent.
    QCOMPARE(sent(QStringLiteral("/trv2/oum110")).first().contains(QStringLiteral("workStatus")), false);
}

// Walks one window through the values of exitAskAgain: empty asks, the ticked box stores 0, 0
// closes without a question, and 1 asks again. A quit is only counted in m_parts, so the window
// can be closed several times in one run.
void tst_MainWindowEvents::closeQuestionFollowsIni()
{
    loadMenus({});
    CTRVMainWindow *window = makeWindow();
    KXBusiUtils::WriteUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain"), QString());
    {
        // Each answerer lives in its own block, so that it is gone before the next one, which
        // presses another button, is made.
        BoxAnswerer cancel(QStringLiteral("msgBox_btnCancel"));
        QVERIFY(!window->close());
        QCOMPARE(cancel.texts, QStringList{QStringLiteral("确认退出？")});
        QCOMPARE(cancel.hadCheckBox, QList<bool>{true});
    }
    // A cancelled close must leave the program running, not just the window open.
    QCOMPARE(m_parts->quits, 0);
    {
        // This answerer also ticks the check box, which is what turns the stored value into 0
        // below.
        BoxAnswerer yes(QStringLiteral("msgBox_btnYes"), true);
        QVERIFY(window->close());
        QCOMPARE(yes.texts.size(), 1);
    }
    QCOMPARE(m_parts->quits, 1);
    QCOMPARE(KXBusiUtils::ReadUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain")), QStringLiteral("0"));
    QTRY_COMPARE(sent(QStringLiteral("/trv2/oum110")).size(), 1);
    {
        BoxAnswerer none(QStringLiteral("msgBox_btnYes"));
        // The accepted close hid the window, so it is shown again before the next close is tried.
        window->show();
        QVERIFY(window->close());
        QVERIFY(none.texts.isEmpty());
    }
    // Closing without a question still quits: the count goes from 1 to 2.
    QCOMPARE(m_parts->quits, 2);
    // Set back to "1" by hand, the question comes again.
    KXBusiUtils::WriteUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain"), QStringLiteral("1"));
    BoxAnswerer cancel(QStringLiteral("msgBox_btnCancel"));
    window->show();
    QVERIFY(!window->close());
    QCOMPARE(cancel.texts.size(), 1);
}

void tst_MainWindowEvents::staffAreAskedEveryTime()
{
    loadMenus({});
    DataContext::setServiceStaff(true);
    CTRVMainWindow *window = makeWindow();
    // The value 0 would spare other users the question. Staff must still be asked, and their box
    // offers no check box to switch it off.
    KXBusiUtils::WriteUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain"), QStringLiteral("0"));
    BoxAnswerer hangUp(QStringLiteral("msgBox_btnHangupQuit"));
    // The server holds its answer to the quick-reply use counts: the window
    // closes all the same, and the logout follows the answer.
    const QString counts = QStringLiteral("/trv2/cs013");
    QVERIFY(m_api.setRoute(counts, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200")), 20));
    // The close succeeds while the answer to the use counts is still held, so it cannot have
    // waited for the server.
    QVERIFY(window->close());
    QCOMPARE(hangUp.texts, QStringList{QStringLiteral("确定要退出?")});
    QCOMPARE(hangUp.hadCheckBox, QList<bool>{false});
    QCOMPARE(m_parts->quits, 1);
    QTRY_COMPARE(m_api.requests(counts).size(), 1);
    // Once the counts request has arrived and is held, no logout may have been sent. Checked any
    // earlier, an empty list would say little about the order of the two requests.
    QVERIFY(sent(QStringLiteral("/trv2/oum110")).isEmpty());
    QVERIFY(m_api.release(counts));
    QTRY_COMPARE(sent(QStringLiteral("/trv2/oum110")).size(), 1);
    // Leaving by the hang-up button sends work status 2 along with the logout.
    QCOMPARE(sent(QStringLiteral("/trv2/oum110")).first().value(QStringLiteral("workStatus")).toInt(), 2);
}

void tst_MainWindowEvents::workStatusWaitsForTheServer_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("meanwhile"); // "im events", "close" or "click" while the choice is out
    QTest::addColumn<int>("status");       // the own work status afterwards
    QTest::addColumn<QStringList>("told");

    const QString hold = QString::fromLatin1(KXJsonApiFake::Hold);
    const QString yes = KXApiTestTools::reply(QStringLiteral("200"));
    QTest::newRow("accepted") << hold << yes << QString() << 2 << QStringList();
    // The server's message is empty here, so the client's own text is told; the next row fills
    // retMsg and expects exactly that text instead.
    QTest::newRow("refused") << hold << QStringLiteral(R"({"retCode":"500","retMsg":""})") << QString() << 1
                             << QStringList{QStringLiteral("设置工作状态失败！")};
    QTest::newRow("server refused with its message")
            << hold << QStringLiteral(R"({"retCode":"500","retMsg":"客服不可挂起","errMsg":""})") << QString() << 1
            << QStringList{QStringLiteral("客服不可挂起")};
    // The client gives up waiting; the answer is released only afterwards.
    QTest::newRow("no answer (time-out)") << hold << yes << "time out" << 1
                                          << QStringList{WriteVerdict::noAnswerText()};
    // The choice outlives the window: a yes that arrives after the window is gone still sets the
    // status to 2.
    QTest::newRow("window closed before the answer") << hold << yes << "close" << 2 << QStringList();
    QTest::newRow("second click while out") << hold << yes << "click" << 2 << QStringList();
    QTest::newRow("IM events while out") << hold << yes << "im events" << 2 << QStringList();
}

// While the server holds its answer to a chosen work status the window's
// loop turns and the state button waits, whatever IM events ask it to show;
// the status changes with a yes only, a failure is told once, and one choice
// sends one request.
void tst_MainWindowEvents::workStatusWaitsForTheServer()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, reply);
    QFETCH(QString, meanwhile);
    QFETCH(int, status);
    QFETCH(QStringList, told);
    loadMenus({});
    m_rig.im->active = true;
    // The status starts at 1 and the click chooses 2, so the value afterwards tells whether the
    // choice was taken over.
    DataContext::updateMyself([](UserInfo &user) { user.workStatus = 1; });
    CTRVMainWindow *window = makeWindow();
    auto *state = window->findChild<CPushButtonOnlineState *>(QStringLiteral("pushButtonOnlineState"));
    QVERIFY(state && state->isEnabled());
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    const QString path = QStringLiteral("/trv2/oum111");
    QVERIFY(m_api.setRoute(path, behaviour, reply, 20));
    const bool timeOut = meanwhile == QLatin1String("time out");
    // Both defaults are static and shared by later calls, so they are kept here and put back as
    // soon as the request is out.
    const int timeout = ApiServiceBase::DefaultTimeout;
    const int attempts = ApiServiceBase::DefaultAttempts;
    if (timeOut) {
        ApiServiceBase::DefaultTimeout = 1;
        ApiServiceBase::DefaultAttempts = 1;
    }
    window->onOnlineLeaveClicked();
    // The request is awaited before the defaults are restored, since the call must have started
    // with the short ones.
    QTRY_COMPARE(m_api.requests(path).size(), 1);
    // The call took its time-out when it started.
    ApiServiceBase::DefaultTimeout = timeout;
    ApiServiceBase::DefaultAttempts = attempts;
    if (behaviour == QLatin1String(KXJsonApiFake::Hold)) {
        QVERIFY(KXTestEnv::loopTurns());
        // A disabled button and the old status together show that the choice is pending and that
        // nothing was changed in advance.
        QVERIFY(!state->isEnabled());
        QCOMPARE(DataContext::getMyself().workStatus, 1);
    }
    if (meanwhile == QLatin1String("close")) {
        delete m_window;
        m_window = nullptr;
        // The button was a child of the deleted window. Cleared, the pointer tells the checks
        // below that there is no button left to look at.
        state = nullptr;
    } else if (meanwhile == QLatin1String("click")) {
        // A second choice while the first is out must be dropped: the request count at the end
        // stays 1 and the status sent stays 2.
        window->onOnlineEmptyClicked();
    } else if (meanwhile == QLatin1String("im events")) {
        EventMessageReceiver::instance()->on_message_event(KXPlatformEvent::ImReconnected, KXEventMessage());
        EventMessageReceiver::instance()->on_message_event(KXPlatformEvent::ImConnected, KXEventMessage());
        QVERIFY(KXTestEnv::loopTurns());
        QVERIFY(!state->isEnabled());
    }

    // In the time-out row the answer stays held, so that the client really gives up before the
    // server replies.
    if (behaviour == QLatin1String(KXJsonApiFake::Hold) && !timeOut)
        QVERIFY(m_api.release(path));
    if (!told.isEmpty())
        QTRY_COMPARE(answerer.texts, told);
    // Each row needs its own sign that the call is over. After a time-out the late yes is released
    // now and must change nothing; with a window the button comes back; without one only the
    // stored status can be watched.
    if (timeOut)
        QVERIFY(m_api.release(path));
    else if (state)
        QTRY_VERIFY(state->isEnabled());
    else
        QTRY_COMPARE(DataContext::getMyself().workStatus, status);
    // One more turn of the loop gives a second box or a late change of status the chance to appear
    // before the final comparisons.
    QVERIFY(KXTestEnv::loopTurns());
    if (state)
        QVERIFY(state->isEnabled());
    QCOMPARE(answerer.texts, told);
    QCOMPARE(DataContext::getMyself().workStatus, status);
    QCOMPARE(sent(path).size(), 1);
    QCOMPARE(sent(path).first().value(QStringLiteral("workStatus")).toInt(), 2);
}

void tst_MainWindowEvents::organRefreshTellsItsOutcome_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("told");

    QTest::newRow("answered") << KXJsonApiFake::Json
                              << KXApiTestTools::reply(QStringLiteral("200"),
                                                       QJsonObject{{"organ", QJsonObject{{"id", 12}}}})
                              << QStringLiteral("企业信息已刷新");
    // Silence and a reset connection are told with the same text, since neither brought an answer;
    // a refusal puts the server's own message after the colon instead.
    QTest::newRow("no answer") << KXJsonApiFake::Hang << QString()
                               << QStringLiteral("企业信息加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("connection reset") << KXJsonApiFake::Refuse << QString()
                                      << QStringLiteral("企业信息加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("refused") << KXJsonApiFake::Json
                             << QStringLiteral("{\"retCode\":\"500\",\"retMsg\":\"企业不存在\"}")
                             << QStringLiteral("企业信息加载失败：企业不存在");
}

// 我的 → 刷新企业信息: the page asks the client to read the company again,
// and the user is told how that went, either way, once.
void tst_MainWindowEvents::organRefreshTellsItsOutcome()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, reply);
    QFETCH(QString, told);

    // Taken before the company is changed, so that the guard below can put the whole account back.
    const UserInfo before = DataContext::getMyself();
    DataContext::updateMyself([](UserInfo &user) { user.organID = 12; });
    const QString path = QStringLiteral("/trv2/oum202");
    CTRVMainWindow *window = makeWindow();
    // The window's own read at its start is not the user's: nothing is told.
    QTRY_VERIFY(!m_api.requests(path).isEmpty());
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    // mineView() turns the event loop with the answerer already in place, so a box opened by the
    // window's own read in that time would be recorded and fail the empty comparison below.
    KXRecordingBrowserView *view = mineView(window);
    QVERIFY(view);
    QCOMPARE(answerer.texts, QStringList());

    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    // A failed check returns from the function at once. The guard still runs then, so the route
    // and the account do not stay changed for what follows.
    const auto restore = qScopeGuard([this, before] {
        m_api.setRoute(QStringLiteral("/trv2/oum202"), KXJsonApiFake::Json,
                       KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"organ", QJsonObject{{"id", 12}}}}));
        DataContext::setMyself(before);
    });
    QVERIFY(m_api.setRoute(path, behaviour, reply, 5));
    // The window's first read used the same path, so the requests are counted now and the page's
    // message has to add to them.
    const int asked = m_api.requests(path).size();
    view->sendMessage(QStringLiteral("{\"type\":\"updateOrganInfo\"}"));
    QTRY_VERIFY(!answerer.texts.isEmpty());
    QVERIFY(m_api.requests(path).size() > asked);
    // Waiting stops at the first text; this turn lets a second box appear before the list is
    // compared with exactly one text.
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY2(answerer.texts == QStringList{told}, qPrintable(answerer.texts.join(QLatin1Char('|'))));
}

// Makes the program's main function with an application object. The moc output is included below
// it because the class is declared in this source file and not in a header.
QTEST_MAIN(tst_MainWindowEvents)
#include "tst_MainWindowEvents.moc"
