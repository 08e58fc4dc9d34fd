/*
 * Tests BusinessImpl's login, message filtering, read receipts and organisation fetch against a
 * local API server instead of a real one. Most login cases call AppLogin() directly, one calls it
 * from a second thread, and the results are read from the user passed in, DataContext, LoginGuard
 * and the object store. Cases about a second client hold an account key through a KXSingleInstance
 * of their own before logging in. Account claims are process-wide, so cleanup() releases them
 * after each test function and data row.
 */
#include "business/shell/BusinessImpl.h"

#include "business/api/ApiService.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatMessage.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/shell/LoginGuard.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/os/KXSingleInstance.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

const QString kAppKey = QStringLiteral("kx.test/TRV");
const QString kCannedToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.c2Vzc2lvbi0xMDIzMQ.3f9a");

// The password is the same for each model. In the rows below, model 0 goes with a typed phone or
// user name, 1 with an SMS code, and 2 with a restart by token, where the account is empty.
KXLoginInfo loginOf(const QString &account, unsigned model)
{
    KXLoginInfo info;
    info.setID(account);
    info.setPassword(QStringLiteral("secret-123"));
    info.setLoginModel(model);
    return info;
}

} // namespace

class tst_BusinessImpl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void loginFillsOwnUserAndTakesAccount();
    void loginOnATaskLooksNothingUp();
    void avatarsOfAnEarlierRun_data();
    void avatarsOfAnEarlierRun();
    void secondLoginOfSameAccountRefused_data();
    void secondLoginOfSameAccountRefused();
    void typedAccountTakenRefusedBeforeServer_data();
    void typedAccountTakenRefusedBeforeServer();
    void preProcessMessage_data();
    void preProcessMessage();
    void readReceiptMarksMessageRead();
    void ownOrganisationFetchedAndFiled();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_BusinessImpl::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    KXConfiger::instance()->setAppKey(kAppKey);
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // The address is asked for only after start() has succeeded, and it replaces whatever API
    // address the configuration held.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
}

void tst_BusinessImpl::cleanupTestCase()
{
    // Logins in these cases start object-store workers, which have to end before the process does.
    KXOssInterface::GetInstance()->UninitOss();
    LoginGuard::release();
}

void tst_BusinessImpl::cleanup()
{
    // A successful login leaves its account keys taken. Without this release, the next row's
    // otherClient.take() on the same account could fail before the login under test even starts.
    LoginGuard::release();
}

void tst_BusinessImpl::loginFillsOwnUserAndTakesAccount()
{
    // What the replies leave in logs and reports: never the object store's secret.
    KXLogCapture apiLog("api");
    QStringList reported;
    // A direct connection runs the lambda on the emitting thread at once. A report is therefore in
    // the list when AppLogin() returns, without an event loop to deliver it.
    connect(ApiService::instance(), &ApiService::setReturnMessage, this,
            [&reported](const ApiResponseHeader &header) { reported << header.getPost() + header.getResp(); },
            Qt::DirectConnection);

    BusinessImpl hooks(KXPlatform::instance()->getContextService());
    KXUser self;
    QString error;
    QVERIFY2(hooks.AppLogin(loginOf(QStringLiteral("13800138000"), 0), self, error), qPrintable(error));
    // The lambda refers to the local list, but the connection is bound to the test object, which
    // lives on. It has to be cut before this function returns.
    disconnect(ApiService::instance(), &ApiService::setReturnMessage, this, nullptr);
    // Log lines and reported headers are joined into one text, so the two checks below cover both.
    // The first proves that the reply was captured at all; without it, the search for the secret
    // would also pass on an empty text.
    const QString kept = apiLog.take().join(QLatin1Char('\n')) + reported.join(QLatin1Char('\n'));
    QVERIFY(kept.contains(QStringLiteral("oss-cn-hangzhou.example.com"))); // the reply was seen
    QVERIFY(!kept.contains(QStringLiteral("example-secret-value")));

    QCOMPARE(DataContext::getMyself().id, 10231);
    QCOMPARE(DataContext::getAccessToken(), kCannedToken);
    QCOMPARE(self.getID(), QStringLiteral("u10231"));
    QCOMPARE(self.getOrgId(), QStringLiteral("5120"));
    QCOMPARE(self.getExtendParam(QStringLiteral("imToken"), QStringLiteral("business")).toString(),
             QStringLiteral("im-7c1e4b2d"));
    QVERIFY(KXConfiger::instance()->isImConfigReady());
    // A login takes two keys: one for the user the server named, and one for the account as typed.
    // The second lets a later client be refused without asking the server.
    QVERIFY(KXSingleInstance::isKeyTaken(LoginGuard::key(kAppKey, DataContext::getMyself())));
    QVERIFY(LoginGuard::isTypedAccountTaken(kAppKey, QStringLiteral("13800138000")));
    LoginGuard::release();
    QVERIFY(!LoginGuard::isTypedAccountTaken(kAppKey, QStringLiteral("13800138000")));
}

void tst_BusinessImpl::loginOnATaskLooksNothingUp()
{
    // The login runs on a task of the pool: it works on the copies it is
    // given and hands the object store the own phone before it starts its
    // workers, without a look-up of the window thread's context.
    KXOssInterface::GetInstance()->UninitOss();
    // Emptied so that the phone found after the login can only have been set by this login.
    KXOssInterface::GetInstance()->setOwnPhone(QString());
    KXLogCapture platformLog("kxplatform");
    BusinessImpl hooks(KXPlatform::instance()->getContextService());
    KXUser self;
    QString error;
    bool loggedIn = false;
    // The lambda works on this function's locals by reference. They are read again only after
    // wait() has returned, when the thread has finished with them.
    std::unique_ptr<QThread> task(QThread::create([&] {
        loggedIn = hooks.AppLogin(loginOf(QStringLiteral("13800138000"), 0), self, error);
    }));
    task->start();
    QVERIFY(task->wait(30000));
    QVERIFY2(loggedIn, qPrintable(error));
    QCOMPARE(self.getPhone(), QStringLiteral("13800138000"));
    QCOMPARE(KXOssInterface::GetInstance()->ownPhone(), self.getPhone());
    // A worker counts itself once its thread runs, which on a busy machine
    // may be after the login has returned.
    QTRY_VERIFY(KXOssInterface::GetInstance()->workerCount() > 0);
    // Lets calls the login queued for this thread run before the log is taken, so a complaint
    // logged by one of them is not missed.
    QCoreApplication::processEvents();
    const QStringList logged = platformLog.take();
    QVERIFY2(logged.filter(QStringLiteral("called off the window thread")).isEmpty(),
             qPrintable(logged.join(QLatin1Char('\n'))));
}

void tst_BusinessImpl::avatarsOfAnEarlierRun_data()
{
    QTest::addColumn<QString>("knownPhone"); // the context's own user when the login begins
    QTest::addColumn<bool>("ownKept");
    QTest::addColumn<bool>("otherKept");

    // The pictures that go are those of the phone the passed user held before the login, not those
    // of the account logging in. With the 139 number known and the 138 number logging in, the 139
    // folder's picture is removed and the 138 one stays. With no phone known, nothing is removed.
    QTest::newRow("next start: nobody known, every picture stays") << QString() << true << true;
    QTest::newRow("after another user's login: that user's go") << "13900139000" << true << false;
    QTest::newRow("the same user again: the own ones go") << "13800138000" << false << true;
}

void tst_BusinessImpl::avatarsOfAnEarlierRun()
{
    QFETCH(QString, knownPhone);
    QFETCH(bool, ownKept);
    QFETCH(bool, otherKept);

    // The files the avatar downloads of an earlier run left, where the next
    // run's views look for them.
    const QString own = m_dir.filePath(QStringLiteral("rec/files/13800138000/avatar/avatar_user_77@100h_100w.png"));
    const QString other = m_dir.filePath(QStringLiteral("rec/files/13900139000/avatar/avatar_user_78@100h_100w.png"));
    // Both files are written again for each row, because the row before may have removed one. The
    // QFile closes at the end of each pass, so the login finds complete files that nobody holds
    // open.
    for (const QString &path : {own, other}) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("png") == 3);
    }

    BusinessImpl hooks(KXPlatform::instance()->getContextService());
    KXUser self;
    // This is the earlier phone the login has to act on. AppLogin() overwrites it with the phone
    // of the new login, as the check after the call shows.
    self.setPhone(knownPhone);
    QString error;
    QVERIFY2(hooks.AppLogin(loginOf(QStringLiteral("13800138000"), 0), self, error), qPrintable(error));
    QCOMPARE(self.getPhone(), QStringLiteral("13800138000"));
    QCOMPARE(QFile::exists(own), ownKept);
    QCOMPARE(QFile::exists(other), otherKept);
}

void tst_BusinessImpl::secondLoginOfSameAccountRefused_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<uint>("model");

    // The typed account differs between rows, yet all expect the same refusal, since the key held
    // is that of user id 10231 from the server's reply. Even the row with an empty account is
    // caught that way.
    QTest::newRow("by phone")                    << QStringLiteral("13800138000") << 0u;
    QTest::newRow("by user name, other letters") << QStringLiteral("WangJG2024") << 0u;
    QTest::newRow("by SMS code")                 << QStringLiteral("13800138000") << 1u;
    QTest::newRow("restart with a token")        << QString() << 2u;
}

void tst_BusinessImpl::secondLoginOfSameAccountRefused()
{
    QFETCH(QString, account);
    QFETCH(uint, model);

    // Another client holds the account the server names in its reply.
    UserInfo loggedIn;
    loggedIn.id = 10231;
    KXSingleInstance otherClient;
    // Only the key of the logged-in user is taken, not the typed one. The refusal therefore has to
    // come after the server has answered, unlike in typedAccountTakenRefusedBeforeServer().
    QVERIFY(otherClient.take(LoginGuard::key(kAppKey, loggedIn), QString()));
    // A known value to compare with: a refused login must not replace the token, even though the
    // server's reply has already arrived.
    DataContext::setAccessToken(QStringLiteral("token-before"));

    BusinessImpl hooks(KXPlatform::instance()->getContextService());
    const KXLoginInfo info = loginOf(account, model);
    KXUser self;
    QString error;
    QVERIFY(!hooks.AppLogin(info, self, error));
    QCOMPARE(error, QStringLiteral("该用户已经登录"));
    QCOMPARE(DataContext::getAccessToken(), QStringLiteral("token-before"));

    // The same login has to succeed once the other client lets go, which shows that the refused
    // attempt left no claim of its own behind.
    otherClient.release();
    QVERIFY2(hooks.AppLogin(info, self, error), qPrintable(error));
}

void tst_BusinessImpl::typedAccountTakenRefusedBeforeServer_data()
{
    QTest::addColumn<QString>("heldAs");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<uint>("model");

    // Each row holds and types the same account, and the user name differs only in its letters'
    // case. "WangJG2024" held by one client must block "wangjg2024" typed in another.
    QTest::newRow("same phone")              << "13800138000" << "13800138000" << 0u;
    QTest::newRow("user name, other letters") << "WangJG2024" << "wangjg2024" << 0u;
    QTest::newRow("phone by SMS code")       << "13800138000" << "13800138000" << 1u;
}

void tst_BusinessImpl::typedAccountTakenRefusedBeforeServer()
{
    QFETCH(QString, heldAs);
    QFETCH(QString, typed);
    QFETCH(uint, model);

    KXSingleInstance otherClient;
    QVERIFY(otherClient.take(LoginGuard::typedKey(kAppKey, heldAs), QString()));
    // Clears the requests recorded for earlier logins, so the empty list checked at the end speaks
    // for this login alone.
    QVERIFY(m_fake.reset());

    BusinessImpl hooks(KXPlatform::instance()->getContextService());
    KXUser self;
    QString error;
    QVERIFY(!hooks.AppLogin(loginOf(typed, model), self, error));
    QCOMPARE(error, QStringLiteral("该用户已经登录"));
    QVERIFY(m_fake.requests().isEmpty()); // the server login never went out
}

void tst_BusinessImpl::preProcessMessage_data()
{
    // Two results are checked separately: kept is what PreProcessMessage() returns, shown is the
    // message's show flag afterwards. A notice can be kept yet hidden: "others-only, mine" returns
    // true but turns the flag off.
    QTest::addColumn<QString>("session");
    QTest::addColumn<uint>("type");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<int>("audience"); // NoticeMessage display type, -1: a name not in the list
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("shown");

    const QString room = QStringLiteral("tev_1_r7");
    // For type 12 the audience decides the flag: 0 shows it to all, 1 only to the sender, 2 to all
    // but the sender, and 3 or an unknown name to nobody. In the two rows that are not kept, the
    // flag stays as the test set it.
    QTest::newRow("unknown kind of session") << "r7@muc.example.com" << 1u << false << 0 << false << true;
    QTest::newRow("chat message")            << room << 1u << false << 0 << true << true;
    QTest::newRow("notice for all")          << room << 12u << false << 0 << true << true;
    QTest::newRow("own-only, mine")          << room << 12u << true << 1 << true << true;
    QTest::newRow("own-only, other's")       << room << 12u << false << 1 << true << false;
    QTest::newRow("others-only, mine")       << room << 12u << true << 2 << true << false;
    QTest::newRow("others-only, other's")    << room << 12u << false << 2 << true << true;
    QTest::newRow("for nobody")              << room << 12u << false << 3 << true << false;
    QTest::newRow("unknown audience")        << room << 12u << false << -1 << true << false;
    QTest::newRow("own project-room notice") << "tev_3_zibprojectroom_9" << 12u << true << 0 << false << true;
}

void tst_BusinessImpl::preProcessMessage()
{
    QFETCH(QString, session);
    QFETCH(uint, type);
    QFETCH(bool, mine);
    QFETCH(int, audience);
    QFETCH(bool, kept);
    QFETCH(bool, shown);

    KXUser *self = KXPlatform::instance()->getContextService()->GetMySelf();
    // The own user gets both an IM id and a business user id. The message below carries a matching
    // or a differing pair, so "mine" means the same whichever of the two is compared.
    self->setID(QStringLiteral("u-me"));
    self->setExtendParam(QStringLiteral("userId"), QStringLiteral("10231"), QStringLiteral("business"));
    ChatMessage message;
    message.setSessionId(session);
    message.setType(type);
    message.setSenderId(mine ? QStringLiteral("u-me") : QStringLiteral("u-other"));
    message.setLocalParam(QStringLiteral("userId"), mine ? QStringLiteral("10231") : QStringLiteral("555"));
    // A value of -1 stands for no display type. The row then stores the text "some" as the
    // subtype, to show that an unrecognised name hides the notice instead of showing it to all.
    if (audience >= 0)
        message.setSubtype(audience);
    else
        message.setContentParam(QStringLiteral("subtype"), QStringLiteral("some"));
    // Starts as shown, so a false flag afterwards can only come from PreProcessMessage().
    message.setIsShow(true);

    BusinessImpl hooks(KXPlatform::instance()->getContextService());
    QCOMPARE(hooks.PreProcessMessage(&message), kept);
    QCOMPARE(message.getIsShow(), shown);
}

void tst_BusinessImpl::readReceiptMarksMessageRead()
{
    const QString room = QStringLiteral("tev_1_r8");
    KXSession fresh;
    fresh.setID(room);
    // The message is added to the session the context returns, not to the local one. The receipts
    // carry only a session id, so the hook has to find the session through the context.
    KXSession *session = KXPlatform::instance()->getContextService()->OnAddSession(fresh);
    QVERIFY(session);
    KXMessage sent;
    sent.setID(QStringLiteral("m-1"));
    sent.setSessionId(room);
    sent.setRoommates(QStringLiteral("u-a,u-b"));
    session->addMessage(sent);

    // Created after the session and its message are in place, so that only events raised by the
    // receipts are counted.
    QSignalSpy uiEvents(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    BusinessImpl hooks(KXPlatform::instance()->getContextService());
    // Of the three receipts only the first has an effect. It turns the empty reader list into
    // ",u-a", with a leading comma, and raises one event. The second finds u-a already listed, and
    // u-stranger is not among the roommates "u-a,u-b".
    for (const QString &reader : {QStringLiteral("u-a"), QStringLiteral("u-a"), QStringLiteral("u-stranger")}) {
        ChatMessage receipt;
        receipt.setSessionId(room);
        receipt.setType(16);
        receipt.setSenderId(reader);
        // The receipt names the message it confirms by that message's id, "m-1", which the event
        // later carries as its info text.
        receipt.setMsgKey(QStringLiteral("m-1"));
        QVERIFY(!hooks.PreProcessMessage(&receipt)); // never stored
    }
    // Once per roommate; a stranger's receipt marks nothing.
    QCOMPARE(session->getMessage(QStringLiteral("m-1"))->readmates(), QStringLiteral(",u-a"));
    QCOMPARE(uiEvents.count(), 1);
    QCOMPARE(uiEvents.first().at(0).toUInt(), 1013u);
    const KXEventMessage event = uiEvents.first().at(1).value<KXEventMessage>();
    QCOMPARE(event.getID(), room);
    QCOMPARE(event.getInfoString(), QStringLiteral("m-1"));
}

void tst_BusinessImpl::ownOrganisationFetchedAndFiled()
{
    const QString path = QStringLiteral("/trv2/oum202");
    // The fetch takes no argument: the organisation asked for is the one in the own user's record,
    // here 41.
    DataContext::updateMyself([](UserInfo &user) { user.organID = 41; });
    BusinessImpl hooks(KXPlatform::instance()->getContextService());

    // Refused: nothing is filed.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    hooks.OnGetOrganize();
    QVERIFY(!KXPlatform::instance()->getContextService()->GetOrg(QStringLiteral("41")));

    const QJsonObject organ{{QStringLiteral("id"), 41},
                            {QStringLiteral("organName"), QStringLiteral("杭州恒通汽配有限公司")},
                            {QStringLiteral("organAbbr"), QStringLiteral("恒通汽配")},
                            {QStringLiteral("telephone"), QStringLiteral("0571-88886666")}};
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("organ"), organ}})));
    // The call returns nothing, so its outcome is read from the context. The checks follow at
    // once, without an event loop, so the fetch has to be complete on return.
    hooks.OnGetOrganize();
    // The refused attempt was sent to the same path, so the last recorded request is the one that
    // belongs to this fetch.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, path).last().value(QStringLiteral("queryOrganId")).toInt(), 41);
    KXOrganize *filed = KXPlatform::instance()->getContextService()->GetOrg(QStringLiteral("41"));
    QVERIFY(filed);
    QCOMPARE(filed->getName(), QStringLiteral("杭州恒通汽配有限公司"));
    // The reply's fields are filed under other names: organAbbr becomes organAbbreviation and
    // telephone becomes organizePhone, both in the "business" group. The number 41 becomes the
    // text key "41".
    QCOMPARE(filed->getExtendParam(QStringLiteral("organAbbreviation"), QStringLiteral("business")).toString(),
             QStringLiteral("恒通汽配"));
    QCOMPARE(filed->getExtendParam(QStringLiteral("organizePhone"), QStringLiteral("business")).toString(),
             QStringLiteral("0571-88886666"));
    // The same reply also has to reach DataContext, which keeps its own record of the
    // organisation.
    QCOMPARE(DataContext::getMyOrganInfo().organAbbr, QStringLiteral("恒通汽配"));
}

// Runs with a QCoreApplication, so no display is needed, but a case added here must not create
// widgets.
QTEST_GUILESS_MAIN(tst_BusinessImpl)
#include "tst_BusinessImpl.moc"
