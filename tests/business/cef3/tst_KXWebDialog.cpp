/*
 * Drives the web dialog with a recording browser view in place of a real page and a fake API
 * server in place of the real one. The page's message that the company data is complete makes the
 * dialog log in with the token and user from that message. A good reply replaces the account in
 * DataContext and in the platform's context and closes the dialog; a refusal or a time-out changes
 * neither and is told in a message box. Both stores outlive a single test, so init() puts the
 * DataContext account back before each one. The tests hold the server's answer where they need to
 * act while the login is still out.
 */
#include "business/api/records/LoginRespBody.h"
#include "business/api/records/UserInfo.h"
#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/KXWebDialog.h"
#include "business/cef3/KXWebDlgBrowser.h"
#include "business/context/DataContext.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/core/ApiServiceBase.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

const QString kBase = QStringLiteral("https://tools.example.test");
const QString kLoginPath = QStringLiteral("/trv2/oum109");

// Builds the message the page sends, as compact JSON. The user in it is u777, while the fake's
// usual reply names u10231 and the account before it is 100, so a test can tell from the buID
// whose data was stored.
QString completion(const QString &token)
{
    const QVariantMap user{{"id", 777}, {"buID", "u777"}, {"organID", 9001}, {"nickName", "页面用户"}};
    const QVariantMap map{{"type", "perfectOrganInfo"},
                          {"params", QVariantMap{{"user", user}, {"accessToken", token}}}};
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

} // namespace

class tst_KXWebDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dialogKinds_data();
    void dialogKinds();
    void completionCommitsAfterLogin();
    void completionRefreshesTheContactStore();
    void failedLoginKeepsEverything_data();
    void failedLoginKeepsEverything();
    void loginDoesNotHoldTheWindow();
    void overlayReloadComposesAddressAgain();

private:
    KXRecordingBrowserView *viewOf(KXWebDialog &dialog);
    KXRecordingBrowserView *reportCompletion(KXWebDialog &dialog);

    // Declared first and so destroyed last, after the rig that was started on its path.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
    // Hands out the views that viewOf() looks up, so it has to exist before a dialog is made.
    KXRecordingBrowserRuntime m_runtime;
    UserInfo m_before;
};

void tst_KXWebDialog::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    // The host is set with a path, yet the addresses expected in dialogKinds_data start from the
    // bare kBase: "/index" must not reach a page's address.
    KXConfiger::instance()->setToolsHost(kBase + QStringLiteral("/index"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // The fake's address is known only once it has started. The "/trv2" here is the front part of
    // kLoginPath, under which the tests look up the login requests.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // With a single attempt a failed login leaves exactly one request, which the counts below rely
    // on.
    ApiServiceBase::DefaultAttempts = 1;
    m_before.id = 5;
    m_before.buID = QStringLiteral("100");
    m_before.nickName = QStringLiteral("注册中");
}

// Runs before each data row. The account set here is what a failed login must leave behind, and
// the stored reply is cleared so that a token found in it comes from the test's own login.
void tst_KXWebDialog::init()
{
    QVERIFY(m_fake.reset());
    DataContext::setMyself(m_before);
    DataContext::setAccessToken(QStringLiteral("registration-token"));
    DataContext::setLoginResp(LoginRespBody());
}

// Returns the view made last, provided it sits in this dialog's frame; the parent check keeps out
// a view left from another dialog. It waits until the view is created and has a first load, and
// gives null if that does not happen in time.
KXRecordingBrowserView *tst_KXWebDialog::viewOf(KXWebDialog &dialog)
{
    KXRecordingBrowserView *view = m_runtime.lastView();
    if (!view || view->parentWidget() != dialog.webFrame())
        return nullptr;
    if (!QTest::qWaitFor([view] { return view->isCreated() && !view->loads().isEmpty(); }))
        return nullptr;
    return view;
}

// Shows the dialog, has its page report the company data complete and waits
// for the login that follows; null when the page or the login did not come.
KXRecordingBrowserView *tst_KXWebDialog::reportCompletion(KXWebDialog &dialog)
{
    KXRecordingBrowserView *view = viewOf(dialog);
    if (!view)
        return nullptr;
    // Shown rather than run with exec(), so the caller gets control back while the login is still
    // out.
    dialog.show();
    view->sendMessage(completion(QStringLiteral("page-token")));
    // Waits for the request to reach the server, not for its answer; with a held route the login
    // is still pending on return.
    return QTest::qWaitFor([this] { return m_fake.requests(kLoginPath).size() == 1; }) ? view : nullptr;
}

void tst_KXWebDialog::dialogKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("address");
    QTest::newRow("company information") << 0 << QSize(860, 760)
                                         << kBase + "/mine/view/companymessage"
                    + KXBusiUtils::getUserParamsForUrl(QUrl(kBase)) + "&isDialog=1";
    QTest::newRow("another type") << 3 << QSize(800, 560) << kBase + "&isDialog=1";
}

void tst_KXWebDialog::dialogKinds()
{
    QFETCH(int, type);
    QFETCH(QSize, size);
    QFETCH(QString, address);
    KXWebDialog dialog(type);
    dialog.show();
    QCOMPARE(dialog.size(), size);
    // The minimum equals the size, so the dialog cannot be made smaller than its page's layout.
    QCOMPARE(dialog.minimumSize(), size);
    QCOMPARE(KXWebDialog::pageAddress(type), address);
    QVERIFY(dialog.loadingWnd());
    // State 1 is the loading state: the overlay covers the page from the moment the dialog is
    // shown.
    QCOMPARE(dialog.loadingWnd()->loadingState(), 1);
    QVERIFY(dialog.loadingWnd()->isVisible());
    if (type == KXWebDialog::CompanyInfo) {
        KXRecordingBrowserView *view = viewOf(dialog);
        QVERIFY(view);
        QCOMPARE(view->loads().first(), QUrl(address));
    }
    dialog.HideLoading();
    QVERIFY(!dialog.loadingWnd()->isVisible());
}

void tst_KXWebDialog::completionCommitsAfterLogin()
{
    KXWebDialog dialog(KXWebDialog::CompanyInfo);
    KXRecordingBrowserView *view = viewOf(dialog);
    QVERIFY(view);
    // exec() blocks, so the message is queued beforehand and goes out once the dialog's own loop
    // runs. With the view as context, the timer does nothing if the view is gone by then.
    QTimer::singleShot(0, view, [view] { view->sendMessage(completion(QStringLiteral("page-token"))); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    // The login went out with the page's token and user.
    const QList<KXJsonApiFake::Request> sent = m_fake.requests(kLoginPath);
    QCOMPARE(sent.size(), 1);
    const QVariantMap envelope = QJsonDocument::fromJson(sent.first().body.toUtf8()).toVariant().toMap();
    // DataContext still held registration-token when this was sent, so the login takes its token
    // and user id from the page's message: 777 here, not the 5 of the account before.
    QCOMPARE(envelope.value("accessToken").toString(), QStringLiteral("page-token"));
    QCOMPARE(envelope.value("userId").toInt(), 777);

    // Then the reply's data replaced everything.
    const LoginRespBody reply = DataContext::getLoginResp();
    QVERIFY(!reply.accessToken.isEmpty());
    QCOMPARE(DataContext::getAccessToken(), reply.accessToken);
    QCOMPARE(DataContext::getMyself().buID, reply.user.buID);
    // The page reported u777; the stored user is the one from the server's reply.
    QCOMPARE(DataContext::getMyself().buID, QStringLiteral("u10231"));
    // The context's own user has to follow as well, since it is a record apart from DataContext
    // and holds the organisation's details as extended parameters.
    KXUser *me = KXPlatform::instance()->getContextService()->GetMySelf();
    QCOMPARE(me->getExtendParam("imToken", "business").toString(), reply.imToken);
    QCOMPARE(me->getExtendParam("organizeAvatar", "business").toString(), QStringLiteral("logo/5120.png"));
    QCOMPARE(me->getExtendParam("organType", "business").toString(), QStringLiteral("1,3"));
    QCOMPARE(me->getExtendParam("organCertificate", "business").toInt(), 1);
}

// The store held the company and the user as they were before the page
// completed them; the login's reply replaces both.
void tst_KXWebDialog::completionRefreshesTheContactStore()
{
    IContextService *store = KXPlatform::instance()->getContextService();
    KXOrganize oldOrgan;
    // The ids match the company and user in the fake's reply. With other ids the login would
    // merely add new records, and the test would not show that old ones are replaced.
    oldOrgan.setID(QStringLiteral("5120"));
    oldOrgan.setName(QStringLiteral("未完善的公司"));
    store->OnAddOrg(oldOrgan);
    KXUser oldUser;
    oldUser.setID(QStringLiteral("u10231"));
    oldUser.setName(QStringLiteral("注册中"));
    oldUser.setOrgId(QStringLiteral("5120"));
    oldUser.setOrgName(QStringLiteral("未完善的公司"));
    store->OnAddUser(oldUser);

    KXWebDialog dialog(KXWebDialog::CompanyInfo);
    KXRecordingBrowserView *view = viewOf(dialog);
    QVERIFY(view);
    QTimer::singleShot(0, view, [view] { view->sendMessage(completion(QStringLiteral("page-token"))); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    const KXOrganize *organ = store->GetOrg(QStringLiteral("5120"));
    QVERIFY(organ);
    QCOMPARE(organ->getName(), QStringLiteral("杭州恒通汽配有限公司"));
    QCOMPARE(organ->getExtendParam("organAbbreviation", "business").toString(), QStringLiteral("恒通汽配"));
    QCOMPARE(organ->getExtendParam("organizePhone", "business").toString(), QStringLiteral("0571-88886666"));
    const KXUser *user = store->GetUser(QStringLiteral("u10231"));
    QVERIFY(user);
    QCOMPARE(user->getName(), QStringLiteral("老王"));
    QCOMPARE(user->getPhone(), QStringLiteral("13800138000"));
    // The user record carries the company twice: getOrgName gives the full name and getOrgsName
    // the abbreviation, and both must follow the reply.
    QCOMPARE(user->getOrgName(), QStringLiteral("杭州恒通汽配有限公司"));
    QCOMPARE(user->getOrgsName(), QStringLiteral("恒通汽配"));
}

void tst_KXWebDialog::failedLoginKeepsEverything_data()
{
    QTest::addColumn<bool>("timeOut");      // the client gives up before the server answers
    QTest::addColumn<QString>("meanwhile"); // nothing, closed, second report
    QTest::addColumn<QStringList>("told");

    QTest::newRow("server refused") << false << "nothing" << QStringList{"失败"};
    QTest::newRow("no answer (time-out)") << true << "nothing" << QStringList{WriteVerdict::noAnswerText()};
    // Told over whatever window is up: it names what was being taken over.
    QTest::newRow("window closed before the answer") << false << "closed" << QStringList{"企业信息：失败"};
    QTest::newRow("second report while out") << false << "second report" << QStringList{"失败"};
}

// A login with the page's account that the server refused or never answered
// takes over nothing and is told once, whatever became of the dialog.
void tst_KXWebDialog::failedLoginKeepsEverything()
{
    QFETCH(bool, timeOut);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, told);
    // The held answer stays with the server until release(), which leaves time to close the dialog
    // or report again while the login is out.
    QVERIFY(m_fake.setRoute(kLoginPath, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("500")), 20));
    const int timeout = ApiServiceBase::DefaultTimeout;
    // The time-out is a static shared by the following tests. A failing check returns from the
    // function early, so a guard puts the value back.
    const auto restore = qScopeGuard([timeout] { ApiServiceBase::DefaultTimeout = timeout; });
    // Shortened before the page reports, because that report is what sends the login.
    if (timeOut)
        ApiServiceBase::DefaultTimeout = 1;
    // Has to be in place before the login can fail, as it records the text of the message box that
    // follows.
    KXBoxAnswerer boxes;
    KXUser *me = KXPlatform::instance()->getContextService()->GetMySelf();
    // A known old value, so that the check at the end can tell an untouched token from a replaced
    // one.
    me->setExtendParam(QStringLiteral("imToken"), QStringLiteral("old-im"), QStringLiteral("business"));
    // Held by pointer so that one row can destroy the dialog while its login is out.
    auto dialog = std::make_unique<KXWebDialog>(KXWebDialog::CompanyInfo);
    QSignalSpy reloaded(dialog->webFrame(), &KXWebDlgBrowser::sgReload);
    KXRecordingBrowserView *view = reportCompletion(*dialog);
    QVERIFY(view);
    if (meanwhile == QLatin1String("second report")) {
        view->sendMessage(completion(QStringLiteral("second-token")));
        // Gives a wrongly sent second login the chance to go out before the requests are counted.
        QVERIFY(KXTestEnv::loopTurns());
    } else if (meanwhile == QLatin1String("closed")) {
        dialog.reset();
    }
    if (!timeOut)
        QVERIFY(m_fake.release(kLoginPath));
    QTRY_COMPARE(boxes.texts, told);
    // The answer now arrives after the client gave up. It must neither add a second message nor
    // take over the account, which the checks below confirm.
    if (timeOut)
        QVERIFY(m_fake.release(kLoginPath));
    // Background work is finished first and the loop turned after it, so results posted to this
    // thread are handled before the texts are compared again. Without this wait a second message
    // could come unnoticed.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(boxes.texts, told);
    QCOMPARE(m_fake.requests(kLoginPath).size(), 1);

    // The spy keeps its own record, so the count can be read even when the dialog has been
    // destroyed.
    QCOMPARE(reloaded.count(), 0);
    QCOMPARE(DataContext::getAccessToken(), QStringLiteral("registration-token"));
    QCOMPARE(DataContext::getMyself().buID, m_before.buID);
    QCOMPARE(DataContext::getMyself().nickName, m_before.nickName);
    QCOMPARE(DataContext::getLoginResp().accessToken, QString());
    QCOMPARE(me->getExtendParam("imToken", "business").toString(), QStringLiteral("old-im"));
    // The view is a child of the dialog's frame and went with it, so the steps below need a living
    // dialog.
    if (!dialog)
        return;
    QVERIFY(dialog->isVisible());
    // The next report logs in again.
    QVERIFY(m_fake.setRoute(kLoginPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    view->sendMessage(completion(QStringLiteral("third-token")));
    // The count going from 1 to 2 shows that the failure ended the pending login; a report sent
    // while one is out is dropped.
    QTRY_COMPARE(m_fake.requests(kLoginPath).size(), 2);
    // One message from the first failure and one from this, so 2 in all. Waiting for it also keeps
    // the dialog alive until the second login is over.
    QTRY_COMPARE(boxes.texts.size(), told.size() + 1);
    dialog->reject();
}

// The server holds its answer to the login: the window's loop turns, nothing
// is taken over yet and a second report sends no second login; the answer
// then commits and closes the dialog.
void tst_KXWebDialog::loginDoesNotHoldTheWindow()
{
    // A token and user found nowhere else in the tests, so the values stored at the end can come
    // only from this reply.
    const QJsonObject login{{QStringLiteral("accessToken"), QStringLiteral("held-token")},
                            {QStringLiteral("user"), QJsonObject{{QStringLiteral("buID"), QStringLiteral("u888")}}}};
    QVERIFY(m_fake.setRoute(kLoginPath, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), login), 20));
    KXWebDialog dialog(KXWebDialog::CompanyInfo);
    QSignalSpy reloaded(dialog.webFrame(), &KXWebDlgBrowser::sgReload);
    KXRecordingBrowserView *view = reportCompletion(dialog);
    QVERIFY(view);
    // Returning from here with the login unanswered shows that the window's thread is not blocked
    // by it.
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(reloaded.count(), 0);
    QCOMPARE(DataContext::getLoginResp().accessToken, QString());
    // Other requests made meanwhile still go out as the signed-in account.
    QCOMPARE(DataContext::getAccessToken(), QStringLiteral("registration-token"));
    QCOMPARE(DataContext::getMyself().buID, m_before.buID);
    // Sent before the release, so the first login is certainly still out; the single request
    // counted below shows that this report was dropped.
    view->sendMessage(completion(QStringLiteral("second-token")));

    QVERIFY(m_fake.release(kLoginPath));
    // The reload signal marks the commit: it was counted 0 while the answer was held and must come
    // exactly once.
    QTRY_COMPARE(reloaded.count(), 1);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(m_fake.requests(kLoginPath).size(), 1);
    QCOMPARE(DataContext::getLoginResp().accessToken, QStringLiteral("held-token"));
    QCOMPARE(DataContext::getAccessToken(), QStringLiteral("held-token"));
    QCOMPARE(DataContext::getMyself().buID, QStringLiteral("u888"));
}

void tst_KXWebDialog::overlayReloadComposesAddressAgain()
{
    KXWebDialog dialog(KXWebDialog::CompanyInfo);
    dialog.show();
    KXRecordingBrowserView *view = viewOf(dialog);
    QVERIFY(view);
    CLoadingWnd *overlay = dialog.loadingWnd();
    // The interval is shortened before state 1 is entered again, so that the new wait uses it. The
    // overlay then reaches state 3, where the reload button is offered, by itself.
    overlay->setTimeoutInterval(1);
    overlay->setLoadingState(1);
    QTRY_COMPARE(overlay->loadingState(), 3);
    overlay->findChild<QPushButton *>(QStringLiteral("pushButtonReload"))->click();
    // The click must bring the overlay back to the loading state at once, without waiting for the
    // page.
    QCOMPARE(overlay->loadingState(), 1);
    QVERIFY(overlay->isVisible());
    QCOMPARE(view->loads().size(), 1); // the same address is not loaded again
}

// The moc output follows the class because tst_KXWebDialog is declared in this source file, not in
// a header.
QTEST_MAIN(tst_KXWebDialog)
#include "tst_KXWebDialog.moc"
