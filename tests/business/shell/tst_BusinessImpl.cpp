#include "business/shell/BusinessImpl.h"

#include "business/context/DataContext.h"
#include "business/shell/LoginGuard.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/os/KXSingleInstance.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kAppKey = QStringLiteral("kx.test/TRV");
const QString kCannedToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.c2Vzc2lvbi0xMDIzMQ.3f9a");

void setLogin(const QString &account, unsigned model)
{
    KXLoginInfo info;
    info.setID(account);
    info.setPassword(QStringLiteral("secret-123"));
    info.setLoginModel(model);
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(info);
}

} // namespace

class tst_BusinessImpl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void loginFillsContextAndTakesAccount();
    void secondLoginOfSameAccountRefused_data();
    void secondLoginOfSameAccountRefused();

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
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
}

void tst_BusinessImpl::cleanupTestCase()
{
    KXOssInterface::GetInstance()->UninitOss();
    LoginGuard::release();
}

void tst_BusinessImpl::cleanup()
{
    LoginGuard::release();
}

void tst_BusinessImpl::loginFillsContextAndTakesAccount()
{
    // Pictures of an earlier run: the user's own avatars go, another user's stay.
    const QString own = m_dir.filePath(QStringLiteral("rec/files/13800138000/avatar/old.png"));
    const QString other = m_dir.filePath(QStringLiteral("rec/files/13900139000/avatar/old.png"));
    for (const QString &path : {own, other}) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    BusinessImpl hooks(KXPlatform::instance()->getContextService());
    setLogin(QStringLiteral("13800138000"), 0);
    QString error;
    QVERIFY2(hooks.AppLogin(error), qPrintable(error));
    QVERIFY(!QFile::exists(own));
    QVERIFY(QFile::exists(other));

    QCOMPARE(DataContext::getMyself().id, 10231);
    QCOMPARE(DataContext::getAccessToken(), kCannedToken);
    KXUser *self = KXPlatform::instance()->getContextService()->GetMySelf();
    QCOMPARE(self->getID(), QStringLiteral("u10231"));
    QCOMPARE(self->getOrgId(), QStringLiteral("5120"));
    QCOMPARE(self->getExtendParam(QStringLiteral("imToken"), QStringLiteral("business")).toString(),
             QStringLiteral("im-7c1e4b2d"));
    QVERIFY(KXConfiger::instance()->isImConfigReady());
    QVERIFY(KXSingleInstance::isKeyTaken(LoginGuard::key(kAppKey, DataContext::getMyself())));
}

void tst_BusinessImpl::secondLoginOfSameAccountRefused_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<uint>("model");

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
    QVERIFY(otherClient.take(LoginGuard::key(kAppKey, loggedIn), QString()));
    DataContext::setAccessToken(QStringLiteral("token-before"));

    BusinessImpl hooks(KXPlatform::instance()->getContextService());
    setLogin(account, model);
    QString error;
    QVERIFY(!hooks.AppLogin(error));
    QCOMPARE(error, QStringLiteral("该用户已经登录"));
    QCOMPARE(DataContext::getAccessToken(), QStringLiteral("token-before"));

    otherClient.release();
    QVERIFY2(hooks.AppLogin(error), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_BusinessImpl)
#include "tst_BusinessImpl.moc"
