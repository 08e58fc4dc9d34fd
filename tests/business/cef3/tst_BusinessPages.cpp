/*
 * Tests the client's built-in browser pages: the addresses they load, the commands they accept and
 * the effects on the shell, the own user and dialogs. A test makes a frame, takes its view from
 * the recording runtime through createdView(), sends JSON commands as the page would and waits for
 * the result. One runtime, one shell and the process-wide DataContext and RunConfig serve all
 * tests, so init() clears the events and the web package, and tests that change the own user put
 * it back themselves.
 */
#include "business/api/records/UserInfo.h"
#include "business/cef3/CPhpDialog.h"
#include "business/cef3/KXAdsBrowser.h"
#include "business/cef3/KXDocumentBrowser.h"
#include "business/cef3/KXMineBrowser.h"
#include "business/cef3/KXNewsBrowser.h"
#include "business/cef3/KXOrganizeOrderBrowser.h"
#include "business/cef3/PlayerBrowser.h"
#include "business/cef3/UserSelectBrowser.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/services/KXBusiUtils.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/IContextService.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kBase = QStringLiteral("https://tools.example.test");

// Records the UI events the pages post, with their info texts.
class EventShell : public KXRecordingShell
{
public:
    void notifyUIEvent(unsigned code, const KXEventMessage &message) override
    {
        // Only the code and the info text are kept; tests compare them as a pair, so the message
        // id plays no part.
        posted.append({code, message.getInfoString()});
    }
    QList<QPair<unsigned, QString>> posted;
};

// Builds the text a page sends. command("logout") gives {"params":{},"type":"logout"}: params is
// present even when empty, and the map sorts its keys.
QString command(const QString &type, const QVariantMap &params = QVariantMap())
{
    const QVariantMap map{{QStringLiteral("type"), type}, {QStringLiteral("params"), params}};
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

} // namespace

using AddressOf = std::function<QString()>;
// QTest keeps column values as meta types, so the function type has to be declared before it can
// be a data column.
Q_DECLARE_METATYPE(AddressOf)

class tst_BusinessPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void pageAddresses_data();
    void pageAddresses();
    void framesLoadTheirPage();
    void userSelectionKeepsLatestAnswer();
    void adsReportAndWait();
    void mineMessages();
    void mineUpdatesOwnUser();
    void mineFetchesAvatarAndOrgan();
    void orderDialogPerRequest();
    void documentFrameIgnoresMessages();
    void playerPlaysOnceBrowserExists();
    void playerWaitIsBounded();

private:
    // The view of the frame made last; waits until its browser exists.
    KXRecordingBrowserView *createdView();

    // Declared before the rig that is started on its path, so the directory outlives the rig.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    EventShell m_shell;
    // Held by pointer because playerWaitIsBounded() has to take the runtime away and make a new
    // one.
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
};

void tst_BusinessPages::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    IChatShell::install(&m_shell);
    KXConfiger::instance()->setToolsHost(kBase + QStringLiteral("/index"));
    // The host was set with the path /index; page addresses are built on the base without it,
    // which every expected address below depends on.
    QCOMPARE(KXConfiger::instance()->getBusinessBaseUrl(), kBase);
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
}

void tst_BusinessPages::init()
{
    m_shell.posted.clear();
    // pageAddresses() switches the package to vop for one row, so each test starts from kx again.
    TRV::RunConfig::instance()->setWebPackagePath(QStringLiteral("kx"));
}

void tst_BusinessPages::cleanupTestCase()
{
    // m_shell is a member of the test object, so it is uninstalled before it is destroyed.
    IChatShell::install(nullptr);
}

KXRecordingBrowserView *tst_BusinessPages::createdView()
{
    // The runtime knows only its latest view, so this has to be called right after the frame is
    // made. A test that makes a second frame must keep the first view's pointer itself.
    KXRecordingBrowserView *view = m_runtime->lastView();
    if (!view || !QTest::qWaitFor([view] { return view->isCreated(); }))
        return nullptr;
    return view;
}

void tst_BusinessPages::pageAddresses_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<AddressOf>("address");
    QTest::addColumn<QString>("expected");

    // The pages' own helper supplies this part, so the rows check only the path and what is
    // appended around it.
    const QString query = KXBusiUtils::getUserParamsForUrl(QUrl(kBase));
    QTest::newRow("mine page") << "kx" << AddressOf(&KXMineBrowser::pageAddress)
                               << kBase + "/mine/view/companymessage" + query;
    QTest::newRow("tools start page") << "kx" << AddressOf(&KXAdsBrowser::pageAddress)
                                      << kBase + "/tools/common/index" + query + "&isDialog=1";
    // The same function as in the row above; only the package set before the call differs, which
    // turns index into vopindex.
    QTest::newRow("tools start page, vop package")
            << "vop" << AddressOf(&KXAdsBrowser::pageAddress)
            << kBase + "/tools/common/vopindex" + query + "&isDialog=1";
    QTest::newRow("news page") << "kx" << AddressOf(&KXNewsBrowser::pageAddress)
                               << kBase + "/news/view/index" + query;
    // An empty title gives isShowTitle=0 and no defaultTitle, and group 0 leaves grpId out
    // altogether.
    QTest::newRow("user selection without title")
            << "kx" << AddressOf([] { return UserSelectBrowser::pageAddress(QString(), 1, 0); })
            << kBase + "/tools/dialog/selectuser" + query + "&isDialog=1&type=1&isShowTitle=0";
    // The title contains an ampersand, which has to arrive as %26; left as it is, it would end the
    // defaultTitle value and start a new parameter. The Chinese characters become their UTF-8
    // bytes, three for each.
    QTest::newRow("user selection with title and group")
            << "kx"
            << AddressOf([] { return UserSelectBrowser::pageAddress(QStringLiteral("报价&群"), 11, 12); })
            << kBase + "/tools/dialog/selectuser" + query
                    + "&isDialog=1&type=11&isShowTitle=1&defaultTitle=%E6%8A%A5%E4%BB%B7%26%E7%BE%A4&grpId=12";
}

void tst_BusinessPages::pageAddresses()
{
    QFETCH(QString, package);
    QFETCH(AddressOf, address);
    QFETCH(QString, expected);
    // Set before address() runs, since the address is worked out at the call and not when the row
    // is made.
    TRV::RunConfig::instance()->setWebPackagePath(package);
    // The expected text comes partly from getUserParamsForUrl(), so a missing token would be
    // missing on both sides and the comparison would still pass.
    QVERIFY(expected.contains(QLatin1String("&accessToken=")));
    QCOMPARE(address(), expected);
}

void tst_BusinessPages::framesLoadTheirPage()
{
    KXNewsBrowser news;
    KXRecordingBrowserView *view = createdView();
    QVERIFY(view);
    // The view may exist before the load is recorded, hence the retry.
    QTRY_COMPARE(view->loads().size(), 1);
    QCOMPARE(view->loads().first(), QUrl(KXNewsBrowser::pageAddress()));

    news.reloadNews(); // at once, not waiting for the page
    QCOMPARE(view->scripts().last(), QStringLiteral("window.jsBundle.newsReload(1)"));
}

void tst_BusinessPages::userSelectionKeepsLatestAnswer()
{
    UserSelectBrowser frame;
    KXRecordingBrowserView *view = createdView();
    QVERIFY(view);
    QSignalSpy closed(&frame, &KXBrowserFrame::closeBrowser);
    // One entry of each shape: a roomId makes a room target, a grpId of 0 a plain user, and a
    // grpId of 12 a group user that keeps both ids.
    const QVariantList users{QVariantMap{{"roomId", "r9@muc.example"}},
                             QVariantMap{{"grpId", 0}, {"buId", "u1"}},
                             QVariantMap{{"grpId", 12}, {"buId", "u2"}}};
    view->sendMessage(command("onGetSelectedUsers", {{"users", users}, {"title", "采购群"}}));
    QTRY_COMPARE(closed.count(), 1);

    ForwardTarget room;
    room.kind = ForwardTarget::Room;
    room.roomId = QStringLiteral("r9@muc.example");
    ForwardTarget plain;
    plain.buId = QStringLiteral("u1");
    ForwardTarget grouped;
    grouped.kind = ForwardTarget::GroupUser;
    grouped.grpId = 12;
    grouped.buId = QStringLiteral("u2");
    // The targets keep the order of the message.
    QCOMPARE(frame.getSelectedTargets(), (QList<ForwardTarget>{room, plain, grouped}));
    // Rooms have no buId, so the list of users holds two entries while the list of targets holds
    // three.
    QCOMPARE(frame.getSelectedUsers(), (QStringList{"u1", "u2"}));
    QCOMPARE(frame.getTitle(), QStringLiteral("采购群"));

    // The second answer replaces the first instead of adding to it. It has no title, so the old
    // title must be gone as well.
    view->sendMessage(command("onGetSelectedUsers", {{"users", QVariantList{QVariantMap{{"buId", "u3"}}}}}));
    QTRY_COMPARE(closed.count(), 2);
    QCOMPARE(frame.getSelectedUsers(), QStringList{"u3"});
    QCOMPARE(frame.getSelectedTargets().size(), 1);
    QCOMPARE(frame.getTitle(), QString());

    view->sendMessage(command("somethingElse"));
    // Differs from the accepted command only in its first letter. If case were ignored, the empty
    // list would wipe out u3.
    view->sendMessage(command("OnGetSelectedUsers", {{"users", QVariantList{}}}));
    // Runs the events already queued, so that a wrongly accepted command would have taken effect
    // before the check.
    QTest::qWait(0);
    QCOMPARE(frame.getSelectedUsers(), QStringList{"u3"});
}

void tst_BusinessPages::adsReportAndWait()
{
    KXAdsBrowser frame;
    KXRecordingBrowserView *view = createdView();
    QVERIFY(view);
    // Keeps the wait short, as the next call has to run out without an answer.
    frame.setWaitSlice(1);
    QVERIFY(!frame.waitForAds()); // no answer: gives up

    QSignalSpy finished(&frame, &KXAdsBrowser::loadFinished);
    // An amount of 0 still finishes the load, so the signal alone does not mean there is something
    // to show; waitForAds() has to tell the two apart.
    view->sendMessage(command("ads", {{"amount", 0}}));
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!frame.waitForAds());
    view->sendMessage(command("ads", {{"amount", 3}}));
    QTRY_COMPARE(finished.count(), 2);
    QVERIFY(frame.waitForAds());
    view->sendMessage(command("ads", {{"amount", 0}}));
    QTRY_COMPARE(finished.count(), 3);
    QVERIFY(frame.waitForAds()); // content once reported stays
}

void tst_BusinessPages::mineMessages()
{
    KXMineBrowser frame;
    KXRecordingBrowserView *view = createdView();
    QVERIFY(view);
    // Set up before the first command, so it covers the whole test: no command sent to this frame
    // may come out through the signal.
    QSignalSpy unhandled(&frame, &KXBrowserFrame::jsCommnad);

    view->sendMessage(command("logout"));
    QTRY_COMPARE(m_shell.posted.size(), 1);
    // Logging out posts code 1018 with the text 1.
    QCOMPARE(m_shell.posted.first(), qMakePair(1018u, QStringLiteral("1")));

    DataContext::setNewAccount(1);
    view->sendMessage(command("mineLoadingSuccess"));
    DataContext::setNewAccount(2);
    view->sendMessage(command("mineLoadingSuccess"));
    QTRY_COMPARE(m_shell.posted.size(), 2);
    // The next event after the logout is code 1022 with an empty text.
    QCOMPARE(m_shell.posted.last(), qMakePair(1022u, QString()));
    // The value is process-wide, so it goes back to 0 for the tests that follow.
    DataContext::setNewAccount(0);

    frame.reload();
    QCOMPARE(view->scripts().last(), QStringLiteral("window.jsBundle.reload(1)"));
    KXLogCapture log("kx.business.cef3");
    view->sendMessage(command("unknown", {{"token", "T0KEN"}}));
    QTest::qWait(0);
    QCOMPARE(unhandled.count(), 0);
    // The log names the command type only. The token in the parameters must not show up in it,
    // which the exact comparison ensures.
    QCOMPARE(log.take(), QStringList{QStringLiteral("page command not handled: unknown")});
}

void tst_BusinessPages::mineUpdatesOwnUser()
{
    KXUser *user = KXChatTestRig::addUser(QStringLiteral("u77"), 77, QStringLiteral("12"));
    user->setPhone(QStringLiteral("13900000000"));
    user->setUserName(QStringLiteral("acc77"));
    // The own user exists twice: as this record in DataContext and as the KXUser in the context.
    // The shared id u77 links them, and an update has to reach both.
    UserInfo myself;
    myself.buID = QStringLiteral("u77");
    myself.nickName = QStringLiteral("old");
    myself.bindPhone = QStringLiteral("13900000000");
    DataContext::setMyself(myself);

    KXMineBrowser frame;
    KXRecordingBrowserView *view = createdView();
    QVERIFY(view);
    // Empty account and phone texts mean no change: the checks below expect the old phone number
    // and user name next to the new nickname.
    view->sendMessage(command("updateUserInfo", {{"nickName", "新昵称"}, {"account", ""}, {"phone", ""}}));
    QTRY_COMPARE(DataContext::getMyself().nickName, QStringLiteral("新昵称"));
    QCOMPARE(user->getNick(), QStringLiteral("新昵称"));
    QCOMPARE(user->getPhone(), QStringLiteral("13900000000"));
    QCOMPARE(user->getUserName(), QStringLiteral("acc77"));
    QCOMPARE(DataContext::getMyself().bindPhone, QStringLiteral("13900000000"));

    // A user the context does not know changes nothing.
    myself.buID = QStringLiteral("nobody");
    // The local record still has the nickname old, so setting it again also undoes the change made
    // above.
    DataContext::setMyself(myself);
    view->sendMessage(command("updateUserInfo", {{"nickName", "other"}}));
    view->sendMessage(command("logout")); // a marker that the first message was handled
    // init() cleared the events, so the logout is the first one, and its arrival shows that the
    // update sent before it has been dealt with.
    QTRY_COMPARE(m_shell.posted.size(), 1);
    QCOMPARE(DataContext::getMyself().nickName, QStringLiteral("old"));
    DataContext::setMyself(UserInfo());
}

void tst_BusinessPages::mineFetchesAvatarAndOrgan()
{
    KXUser *user = KXChatTestRig::addUser(QStringLiteral("u78"), 78, QStringLiteral("12"));
    user->setAvatar(QStringLiteral("old.png"));
    UserInfo myself;
    myself.buID = QStringLiteral("u78");
    myself.organID = 12;
    myself.nickName = QStringLiteral("old");
    DataContext::setMyself(myself);

    KXMineBrowser frame;
    QStringList fetched;
    QList<int> organsAsked;
    // Replaces the account store with two functions that note their arguments. The first returns a
    // file path made from the number it gets, the second only records the organisation id, so the
    // test can follow both values.
    frame.setAccountStore({[&fetched](const QString &number) {
                               fetched << number;
                               return QStringLiteral("/tmp/logo/user/%1.png").arg(number);
                           },
                           [&organsAsked](int organId, const auto &) { organsAsked << organId; }});
    KXRecordingBrowserView *view = createdView();
    QVERIFY(view);

    // Without "avatar" nothing is fetched.
    view->sendMessage(command("updateUserInfo", {{"nickName", "新"}}));
    QTRY_COMPARE(DataContext::getMyself().nickName, QStringLiteral("新"));
    // Checked after the nickname has changed, which shows that the message was handled and did not
    // merely arrive late.
    QVERIFY(fetched.isEmpty());
    QVERIFY(m_shell.posted.isEmpty());

    const QString number = QString::number(user->getExtID());
    // The avatar flag carries no picture. The frame asks the store by the user's external number,
    // sets the returned file as the avatar and tells the shell about it.
    view->sendMessage(command("updateUserInfo", {{"avatar", true}}));
    QTRY_COMPARE(fetched, QStringList{number});
    const QString file = QStringLiteral("/tmp/logo/user/%1.png").arg(number);
    QCOMPARE(user->getAvatar(), file);
    // Comparing the whole list also shows that the nickname update posted nothing and the avatar
    // update exactly one event.
    QCOMPARE(m_shell.posted, (QList<QPair<unsigned, QString>>{{1020u, file}}));

    view->sendMessage(command("updateOrganInfo"));
    // The message has no parameters, so the 12 can only come from organID in the own user's
    // record.
    QTRY_COMPARE(organsAsked, QList<int>{12});
    DataContext::setMyself(UserInfo());
}

void tst_BusinessPages::orderDialogPerRequest()
{
    KXUser *me = KXPlatform::instance()->getContextService()->GetMySelf();
    QVERIFY(me);
    // The token and the name below hold characters with a meaning in a query: plus, slash, equals
    // sign, ampersand and spaces. The address must encode each of them, for example tok+en/= as
    // tok%2Ben%2F%3D.
    me->setExtendParam(QStringLiteral("accessToken"), QStringLiteral("tok+en/="), QStringLiteral("business"));
    me->setOrgName(QStringLiteral("东方 & 西方"));
    KXOrganizeOrderBrowser frame;
    KXRecordingBrowserView *view = createdView();
    QVERIFY(view);
    // Searches the top-level widgets afresh on every call. Hidden windows are listed there too, so
    // a dialog leaves the result only when it is destroyed, not when it is closed.
    const auto dialogs = [] {
        QList<CPhpDialog *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<CPhpDialog *>(widget))
                found << dialog;
        }
        return found;
    };

    const QString address = frame.orderAddress(QStringLiteral("2"), QStringLiteral("A&1"));
    QVERIFY(address.startsWith(kBase + "/account/view/orderdetail?channel=PC&appCode=APP&userId="));
    QVERIFY(address.contains("&organName=%E4%B8%9C%E6%96%B9%20%26%20%E8%A5%BF%E6%96%B9&accessToken=tok%2Ben%2F%3D&"));
    // The order number A&1 becomes A%261; otherwise it would be cut to A.
    QVERIFY(address.endsWith("&isDialog=1&orderuniqsn=A%261&type=2"));

    view->sendMessage(command("openOrderDialog", {{"type", "2"}, {"orderuniqsn", "A&1"}}));
    QTRY_COMPARE(dialogs().size(), 1);
    CPhpDialog *dialog = dialogs().first();
    QCOMPARE(dialog->minimumSize(), QSize(1124, 700));
    QVERIFY(dialog->windowTitle().endsWith(QStringLiteral("-订单")));
    QVERIFY(qobject_cast<KXBrowserFrame *>(dialog->contentWidget()));
    // The runtime's latest view is now the one in the dialog. Comparing it with the opener's view
    // makes sure that a new browser was made.
    KXRecordingBrowserView *dialogView = createdView();
    QVERIFY(dialogView && dialogView != view);
    QTRY_COMPARE(dialogView->loads().size(), 1);
    QCOMPARE(dialogView->loads().first(), QUrl(address));

    // A second request opens another dialog and leaves the first one open, so the count goes to 2.
    view->sendMessage(command("openOrderDialog", {{"type", "1"}, {"orderuniqsn", "B2"}}));
    QTRY_COMPARE(dialogs().size(), 2);
    for (CPhpDialog *open : dialogs())
        open->close();
    // Reaching 0 shows that closing also deletes the dialogs, which happens later in the event
    // loop, hence the retry.
    QTRY_COMPARE(dialogs().size(), 0);
}

void tst_BusinessPages::documentFrameIgnoresMessages()
{
    KXDocumentBrowser frame;
    KXRecordingBrowserView *view = createdView();
    QVERIFY(view);
    QSignalSpy unhandled(&frame, &KXBrowserFrame::jsCommnad);
    // The order frame opens a dialog on this command; here it must pass without a signal, just
    // like an unknown one.
    view->sendMessage(command("openOrderDialog"));
    view->sendMessage(command("anything"));
    QTest::qWait(0);
    QCOMPARE(unhandled.count(), 0);
}

void tst_BusinessPages::playerPlaysOnceBrowserExists()
{
    QVERIFY(!PlayerBrowser::instance());
    QWidget parent;
    PlayerBrowser *player = PlayerBrowser::createInstance(&parent);
    KXRecordingBrowserView *view = m_runtime->lastView();
    // There is one player at a time. A second call returns it and leaves its parent alone, even
    // though it asks for none.
    QCOMPARE(PlayerBrowser::createInstance(nullptr), player);
    QCOMPARE(player->parentWidget(), &parent);
    QVERIFY(QFile::exists(PlayerBrowser::pagePath()));
    // Makes sure that playMessage() below really starts before the browser exists; otherwise its
    // waiting would go untested.
    QVERIFY(!view->isCreated());

    // The space in the name tests how the path is turned into a URL. The file itself is never
    // written, since only the script text counts.
    const QString sound = m_dir.filePath(QStringLiteral("sound/new message.wav"));
    QVERIFY(player->playMessage(sound)); // waits for the browser
    QCOMPARE(view->loads().value(0), QUrl::fromLocalFile(PlayerBrowser::pagePath()));
    const QString expected = QStringLiteral("playMessage(\"%1\")").arg(QUrl::fromLocalFile(sound).toString());
    QVERIFY2(view->scripts().contains(expected), qPrintable(view->scripts().join('\n')));

    view->sendMessage(command("onPlay"));
    // The playing state follows the page's reports: onPlay sets it to 1 and onEnd back to 0.
    QTRY_COMPARE(player->isPlaying(), 1);
    view->sendMessage(command("onEnd"));
    QTRY_COMPARE(player->isPlaying(), 0);
    // Deleted by hand, as the parent would do it only at the end of the test, too late for the
    // check below. The parent forgets a child that is deleted first.
    delete player;
    QVERIFY(!PlayerBrowser::instance());
}

void tst_BusinessPages::playerWaitIsBounded()
{
    // Without a runtime the browser never comes up.
    m_runtime.reset();
    {
        // The inner block destroys the player before a runtime exists again, so it cannot get a
        // browser after all.
        PlayerBrowser player;
        player.setBrowserWait(20);
        QVERIFY(!player.playMessage(m_dir.filePath(QStringLiteral("a.wav"))));
        QCOMPARE(player.isPlaying(), 0);
    }
    // createdView() uses m_runtime without a check, so a test added after this one needs it back.
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
}

// Creates the application object that the frames and dialogs need and runs the slots in the order
// of their declaration.
QTEST_MAIN(tst_BusinessPages)
#include "tst_BusinessPages.moc"
