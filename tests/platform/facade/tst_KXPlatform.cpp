/*
 * Drives the platform singleton through complete logins with stub hooks, an in-memory store and a
 * stub IM service, and checks the events, saved records and calls that result. DoLogin starts
 * background work, so the tests wait for events with the QTRY macros before looking at the
 * outcome. initTestCase wires the stubs in once; init and cleanup separate the tests by waiting
 * for a running login, clearing what was recorded and draining queued work. The IM services built
 * by the factory pile up in a list, whose last entry is the newest.
 */
#include "platform/facade/KXPlatform.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXStubImAccountService.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QSemaphore>
#include <QtTest>

#include <mutex>

// The login sequence of the facade with stub hooks. The facade is one per
// process, so the test functions run in order and build on each other: the
// first one runs while the configuration is not ready yet.
class tst_KXPlatform : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void imStartWaitsForConfiguration();
    void loginRaises135InOrder();
    void secondLoginWhileRunningIsIgnored();
    void failedLoginRaises2Only();
    void imPassword_data();
    void imPassword();
    void tokenLoginUsesRecordPassword();
    void deletedRoomSessionQuitsRoom();
    void platformLogReceiverOnlyOnce();

private:
    KXLoginInfo loginInfo(unsigned model = 0) const;
    std::shared_ptr<KXStubImAccountService> lastIm() const;

    // Plain pointers kept after the objects have been handed to the platform, so the tests can
    // script the hooks and read the counters.
    KXStubBusiProcess *m_hooks = nullptr;
    KXMemoryPersistence *m_storage = nullptr;
    KXEventRecorder m_events;
    mutable std::mutex m_imMutex; // the factory runs on the IM start thread
    QList<std::shared_ptr<KXStubImAccountService>> m_ims;
    int imCount() const;
};

KXLoginInfo tst_KXPlatform::loginInfo(unsigned model) const
{
    KXLoginInfo info;
    info.setID(QStringLiteral("13800000000"));
    info.setPassword(QStringLiteral("secret-pass"));
    info.setLoginModel(model);
    return info;
}

// Hands out a shared pointer taken under the lock, so the service stays alive for the caller even
// if the platform replaces it meanwhile. Before the first IM start the result is null.
std::shared_ptr<KXStubImAccountService> tst_KXPlatform::lastIm() const
{
    std::lock_guard<std::mutex> locker(m_imMutex);
    return m_ims.isEmpty() ? nullptr : m_ims.last();
}

int tst_KXPlatform::imCount() const
{
    std::lock_guard<std::mutex> locker(m_imMutex);
    return m_ims.size();
}

void tst_KXPlatform::initTestCase()
{
    m_hooks = new KXStubBusiProcess;
    m_storage = new KXMemoryPersistence;
    // Stored before the platform is initialised, so that init() finds one remembered login to put
    // in its list. This save also counts in the store's "login" counter.
    KXLoginInfo remembered = loginInfo();
    m_storage->SaveLoginInfo(remembered);

    KXPlatform *platform = KXPlatform::instance();
    platform->init(m_hooks, m_storage, new KXStubCodec);
    platform->setWaits(0, 20);
    // Has to be in place before the first DoLogin, because the IM start task builds its service
    // through this factory.
    platform->setImAccountServiceFactory([this](IContextService *, IKXCodec *) {
        auto im = std::make_shared<KXStubImAccountService>();
        std::lock_guard<std::mutex> locker(m_imMutex);
        m_ims.append(im);
        return im;
    });
    platform->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));

    QCOMPARE(platform->getLoginfoList().size(), 1);
    QCOMPARE(platform->getLoginfoList().first()->getID(), remembered.getID());
    QVERIFY(!platform->getImAccountService());
    // The first test depends on this state: it wants to see the IM start wait for the
    // configuration.
    QVERIFY(!KXConfiger::instance()->isImConfigReady());
}

void tst_KXPlatform::init()
{
    // A login still running would add events after the clear, and a new DoLogin would be ignored,
    // so this comes first.
    QTRY_VERIFY(!KXPlatform::instance()->isLogining());
    m_events.clear();
    // Brings back the default hooks. Tests replace them with lambdas that fail or refer to their
    // own locals, and these must not outlive the test.
    m_hooks->reset();
}

// The login task of a function ends in it, with what it queued here.
void tst_KXPlatform::cleanup()
{
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

void tst_KXPlatform::imStartWaitsForConfiguration()
{
    // fetchAndAddOrdered returns the old value, so the calls see 3, 2 and 1 and fail, and the
    // fourth sees 0 and loads the defaults. That makes the three ConfigFailed events expected
    // below. The counter is atomic because the hook runs outside the test thread.
    QAtomicInt failures(3);
    m_hooks->loadConfigData = [&failures](QString &error) {
        if (failures.fetchAndAddOrdered(-1) > 0) {
            error = QStringLiteral("配置失败");
            return false;
        }
        return KXStubBusiProcess::defaultLoadConfigData(error);
    };
    KXPlatform::instance()->DoLogin(loginInfo());

    QTRY_VERIFY(lastIm());
    QTRY_COMPARE(m_events.count(KXPlatformEvent::BusiDataLoaded), 1);
    // Event 5 comes from the login task, the rest from the IM start task,
    // which may still be retrying: wait for its last event.
    const auto withoutBusiness = [this] {
        QList<uint> types = m_events.types();
        types.removeAll(5);
        return types;
    };
    QTRY_COMPARE(withoutBusiness(), (QList<uint>{KXPlatformEvent::LoginSucceeded, KXPlatformEvent::ConfigFailed,
                                                 KXPlatformEvent::ConfigFailed, KXPlatformEvent::ConfigFailed,
                                                 KXPlatformEvent::ConfigLoaded}));
    QCOMPARE(m_events.types().mid(0, 2), (QList<uint>{KXPlatformEvent::LoginSucceeded, KXPlatformEvent::ConfigFailed}));
    QCOMPARE(m_events.events().at(1).second.getInfoString(), QStringLiteral("配置失败"));
    // The IM account came after the configuration and with the token password.
    QTRY_COMPARE(lastIm()->calls(), QStringList{QStringLiteral("Initalize:13800000000")});
    QCOMPARE(lastIm()->password(), QStringLiteral("im-token-1"));
    // The cast gives both sides the same pointer type. The platform must publish the very object
    // that the factory made.
    QCOMPARE(KXPlatform::instance()->getImAccountService(), std::static_pointer_cast<IImAccountService>(lastIm()));
    // One save comes from initTestCase and one from this login.
    QCOMPARE(m_storage->saveCount(QStringLiteral("login")), 2);
}

void tst_KXPlatform::loginRaises135InOrder()
{
    // Holding on to the old service keeps its address in use, so the new one cannot be mistaken
    // for it.
    const auto before = KXPlatform::instance()->getImAccountService();
    KXPlatform::instance()->DoLogin(loginInfo());
    QTRY_COMPARE(m_events.types(), (QList<uint>{KXPlatformEvent::LoginSucceeded, KXPlatformEvent::ConfigLoaded,
                                                KXPlatformEvent::BusiDataLoaded}));
    QTRY_VERIFY(KXPlatform::instance()->getImAccountService() != before);
    // A null pointer would also differ from the old service, hence the separate check.
    QVERIFY(KXPlatform::instance()->getImAccountService());

    const KXLoginInfo *current = KXPlatform::instance()->getContextService()->GetLoginInfo();
    QVERIFY(current->getLoginTime() > 1700000000);
    QCOMPARE(KXPlatform::instance()->getContextService()->GetMySelf()->getID(), current->getID());
}

void tst_KXPlatform::secondLoginWhileRunningIsIgnored()
{
    // The first semaphore reports that the login hook has been entered, the second holds it there.
    // This keeps the first login running for certain while the second is tried.
    QSemaphore entered;
    QSemaphore release;
    m_hooks->appLogin = [&](const KXLoginInfo &info, KXUser &self, QString &error) {
        entered.release();
        release.acquire();
        return KXStubBusiProcess::defaultAppLogin(info, self, error);
    };
    KXPlatform::instance()->DoLogin(loginInfo());
    QVERIFY(entered.tryAcquire(1, 10000));
    QVERIFY(KXPlatform::instance()->isLogining());

    KXLoginInfo other = loginInfo();
    other.setID(QStringLiteral("other"));
    KXPlatform::instance()->DoLogin(other);
    // The ignored login must not overwrite the record of the one in progress, so the ID is still
    // the first one.
    QCOMPARE(KXPlatform::instance()->getContextService()->GetLoginInfo()->getID(), QStringLiteral("13800000000"));
    release.release();

    QTRY_COMPARE(m_events.count(KXPlatformEvent::BusiDataLoaded), 1);
    QCOMPARE(m_hooks->count(QStringLiteral("AppLogin")), 1);
    QCOMPARE(m_events.count(KXPlatformEvent::LoginSucceeded), 1);
}

void tst_KXPlatform::failedLoginRaises2Only()
{
    // The counter covers earlier tests as well, so the check compares it with this starting value
    // and not with zero.
    const int logins = m_storage->saveCount(QStringLiteral("login"));
    // The hook fails without setting an error text, in which case the event carries the general
    // message expected below.
    m_hooks->appLogin = [](const KXLoginInfo &, KXUser &, QString &) { return false; };
    KXPlatform::instance()->DoLogin(loginInfo());
    QTRY_COMPARE(m_events.types(), QList<uint>{KXPlatformEvent::LoginFailed});
    // The failure event may arrive before the login has ended. A DoLogin in that gap would be
    // ignored, so the second half needs this wait.
    QTRY_VERIFY(!KXPlatform::instance()->isLogining());
    QCOMPARE(m_events.events().first().second.getInfoString(), QStringLiteral("未知错误"));
    QCOMPARE(m_storage->saveCount(QStringLiteral("login")), logins);
    // A failed login stops before the later steps: neither the configuration nor the business data
    // is requested.
    QCOMPARE(m_hooks->count(QStringLiteral("LoadConfigData")), 0);
    QCOMPARE(m_hooks->count(QStringLiteral("LoadBusiData")), 0);

    m_hooks->appLogin = [](const KXLoginInfo &, KXUser &, QString &error) {
        error = QStringLiteral("密码错误");
        return false;
    };
    // Without clearing, first() would still return the event of the previous failure.
    m_events.clear();
    KXPlatform::instance()->DoLogin(loginInfo());
    QTRY_COMPARE(m_events.types(), QList<uint>{KXPlatformEvent::LoginFailed});
    QCOMPARE(m_events.events().first().second.getInfoString(), QStringLiteral("密码错误"));
}

void tst_KXPlatform::imPassword_data()
{
    QTest::addColumn<unsigned>("model");
    QTest::addColumn<QString>("password");

    // The border lies between models 1 and 2: 0 and 1 take the token, 2 and 5 the recorded
    // password.
    QTest::newRow("password login uses the IM token") << 0u << "token";
    QTest::newRow("code login uses the IM token") << 1u << "token";
    QTest::newRow("token login uses the record") << 2u << "record";
    QTest::newRow("later models use the record") << 5u << "record";
}

void tst_KXPlatform::imPassword()
{
    QFETCH(unsigned, model);
    QFETCH(QString, password);
    QCOMPARE(KXPlatform::buildImPassword(model, QStringLiteral("kx.test"), QStringLiteral("token"),
                                         QStringLiteral("record")),
             password);
}

void tst_KXPlatform::tokenLoginUsesRecordPassword()
{
    const int before = imCount();
    KXPlatform::instance()->DoLogin(loginInfo(2));
    // Counting from the earlier number makes sure lastIm() below is the service of this login and
    // not a leftover.
    QTRY_COMPARE(imCount(), before + 1);
    QTRY_VERIFY(!lastIm()->calls().isEmpty());
    // Login model 2 uses the password from the login record, where the first test, with model 0,
    // got "im-token-1".
    QCOMPARE(lastIm()->password(), QStringLiteral("secret-pass"));
}

void tst_KXPlatform::deletedRoomSessionQuitsRoom()
{
    IContextService *context = KXPlatform::instance()->getContextService();
    KXSession room;
    room.setID(QStringLiteral("r1@muc.kx.test"));
    // Deletion works on the session object the context returns, not on the local one passed in.
    KXSession *stored = context->OnAddSession(room);
    // No login is made here; the service started by the previous tests is the one that must
    // receive the call.
    const auto im = lastIm();
    context->OnDeleteSession(stored);
    // Checked without waiting, so the room has to be left before OnDeleteSession returns.
    QVERIFY(im->calls().contains(QStringLiteral("QuitRoom:r1@muc.kx.test")));
}

void tst_KXPlatform::platformLogReceiverOnlyOnce()
{
    KXEventRecorder first;
    KXEventRecorder second;
    KXPlatform::instance()->RegistPlatFormLog(&first, SLOT(onLog(QString)));
    // The first registration holds and a later one is ignored, so the second recorder stays empty.
    // The line is expected at once, which means delivery has to happen within NotifyPlatFormLog.
    KXPlatform::instance()->RegistPlatFormLog(&second, SLOT(onLog(QString)));
    KXPlatform::instance()->NotifyPlatFormLog(QStringLiteral("连接成功"));
    QCOMPARE(first.logLines(), QStringList{QStringLiteral("连接成功")});
    QVERIFY(second.logLines().isEmpty());
}

QTEST_GUILESS_MAIN(tst_KXPlatform)
#include "tst_KXPlatform.moc"
