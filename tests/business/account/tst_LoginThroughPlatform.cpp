/*
 * Starts a fake back end and an IM server on the local machine, points the client's configuration
 * at them and logs in twice within one process. The first login goes through the dialog and is
 * followed from the back end's reply to the IM connection and the stored account; the second
 * starts from an access token and must do without a dialog. Both tests share the platform, the
 * servers and the event recorder, so the second waits until no login is running and clears the
 * records before it counts anything.
 */
#include "business/account/frmlogin.h"

#include "business/context/DataContext.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/shell/BusinessImpl.h"
#include "business/shell/KXRestartHandover.h"
#include "business/shell/LoginGuard.h"
#include "business/shell/StartupLogin.h"
#include "business/stores/DefaultPersistenceService.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/im/KXImAccountServiceImpl.h"
#include "platform/im/KXImTiming.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/KXSecretBox.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXProsodyServer.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "business/widgets/editors/CComboBoxLogin.h"

namespace {

// These values must agree with the canned login reply. The IM server is given kImUser with
// kImToken as its account, so a reply with another token could not log in there.
const QString kImUser = QStringLiteral("u10231");    // the canned login reply's user
const QString kImToken = QStringLiteral("im-7c1e4b2d");
const QString kAccessToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.c2Vzc2lvbi0xMDIzMQ.3f9a");

} // namespace

// One login as the client runs it: the dialog, the platform, the business
// hooks, local storage, the back end (the JSON-API fake) and the IM server.
class tst_LoginThroughPlatform : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogLoginReachesIm();
    void restartWithTokenSkipsDialog();

private:
    // Declared first and therefore destroyed last: the fake, the server and the recorder are gone
    // before the directory is removed.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    KXProsodyServer m_server;
    KXEventRecorder m_events;
    DefaultPersistenceService *m_store = nullptr;
};

void tst_LoginThroughPlatform::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    KXConfiger::instance()->setAppKey(QStringLiteral("kx.test/TRV"));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    QVERIFY(m_server.addUser(kImUser, kImToken));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));

    // The common configuration names this IM server.
    const QJsonObject im{{"imDomain", m_server.domain()}, {"imIp", "127.0.0.1"},
                         {"imPcPort", QString::number(m_server.port())}};
    const QJsonObject oss{{"endpoint", "127.0.0.1:1"}, {"accessKeyId", "id"}, {"accessKeySecret", "secret"},
                          {"bucketName", "kx"}, {"imgServer", "127.0.0.1:1"}};
    const QJsonObject config{{"retCode", "200"}, {"retMsg", ""},
                             {"result", QJsonObject{{"im", im}, {"oss", oss}, {"helpCenterUrl", ""}}}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/sys002"), KXJsonApiFake::Json,
                            QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))));

    KXImTiming timing;
    // The local server's CA file is handed over before the platform is initialised, so that it is
    // in place for the first IM connection.
    timing.caFile = m_server.caFile();
    KXImAccountServiceImpl::setTiming(timing);

    KXPlatform *platform = KXPlatform::instance();
    IContextService *context = platform->getContextService();
    // The platform gets this store too. The pointer is kept only to read the saved account back,
    // and this class does not delete it.
    m_store = new DefaultPersistenceService(context, KXSecretBox(m_dir.filePath(QStringLiteral("secret.key"))));
    platform->init(new BusinessImpl(context), m_store, new KXCodecImpl);
    // SLOT() turns the signature into a string, so the compiler does not notice when it no longer
    // matches onEvent().
    platform->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    EventMessageReceiver::instance();
}

void tst_LoginThroughPlatform::cleanupTestCase()
{
    KXPlatform::instance()->uninit();
    KXOssInterface::GetInstance()->UninitOss();
    LoginGuard::release();
}

void tst_LoginThroughPlatform::dialogLoginReachesIm()
{
    frmlogin dialog;
    dialog.show();
    auto *login = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonLogin"));
    // A click on a disabled button does nothing, so the test has to wait until the dialog allows a
    // login.
    QTRY_VERIFY(login->isEnabled());
    dialog.findChild<CComboBoxLogin *>(QStringLiteral("comboBoxAccount"))->setEditText(QStringLiteral("13800138000"));
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEditPass"))->setText(QStringLiteral("secret-123"));
    // Has to be ticked before the click: the stored account is checked for this flag and for the
    // password at the end.
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxRememberPass"))->setChecked(true);
    login->click();

    // Twenty seconds in place of the five that QTRY macros allow by default. An accepted dialog
    // does not prove an IM connection, which is awaited separately below.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), 20000);
    QCOMPARE(m_events.count(KXPlatformEvent::LoginFailed), 0);
    QCOMPARE(DataContext::getMyself().id, 10231);
    QCOMPARE(DataContext::getAccessToken(), kAccessToken);
    QVERIFY(DataContext::isFirstLogin());
    KXUser *self = KXPlatform::instance()->getContextService()->GetMySelf();
    QCOMPARE(self->getID(), kImUser);
    QCOMPARE(self->getOrgId(), QStringLiteral("5120"));
    QCOMPARE(self->getUserName(), QStringLiteral("13800138000"));

    // The platform goes on to the IM server with the token of the reply.
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImConnected) == 1, 20000);

    // The store is keyed by the account name as typed, not by the IM user of the reply.
    const KXLoginInfo kept = m_store->LoadLoginInfo({}).value(QStringLiteral("13800138000"));
    QCOMPARE(kept.getPassword(), QStringLiteral("secret-123"));
    QVERIFY(kept.getRememberPwd());
}

void tst_LoginThroughPlatform::restartWithTokenSkipsDialog()
{
    // A login still in progress could add events after the clearing. Once it is over, the counts
    // of one below belong to the second login alone.
    QTRY_VERIFY(!KXPlatform::instance()->isLogining());
    m_events.clear();
    QVERIFY(m_fake.reset());
    const QStringList arguments = StartupLogin::restartArguments({QStringLiteral("kxclient")}, kAccessToken);
    // Other programs can read a process's command line, so the arguments may lead to the token but
    // must not contain it.
    QVERIFY(!arguments.join(QLatin1Char(' ')).contains(kAccessToken));

    bool dialogMade = false;
    // The factory is the only way to a dialog here. If it is called, the flag records it and the
    // null pointer keeps a window from opening.
    QVERIFY(StartupLogin::run(arguments, [&dialogMade]() -> QDialog * {
        dialogMade = true;
        return nullptr;
    }));
    QVERIFY(!dialogMade);
    QCOMPARE(m_events.count(KXPlatformEvent::LoginSucceeded), 1);

    const QList<KXJsonApiFake::Request> sent = m_fake.requests(QStringLiteral("/trv2/oum109"));
    QCOMPARE(sent.size(), 1);
    // The token inside the request is compared as well, which shows that run() recovered it from
    // the arguments and sent it unchanged.
    const QJsonObject envelope = QJsonDocument::fromJson(sent.first().body.toUtf8()).object();
    QCOMPARE(envelope.value(QStringLiteral("accessToken")).toString(), kAccessToken);
    QCOMPARE(DataContext::getMyself().id, 10231);
}

QTEST_MAIN(tst_LoginThroughPlatform)
#include "tst_LoginThroughPlatform.moc"
