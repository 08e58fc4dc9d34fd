/*
 * Builds the environment for the session history tests: the platform over a SQLite store, a
 * logged-in user and a local API fake. setUp() wires these together once, then room() files
 * sessions in the platform's context and readUntil() waits for background work while the event
 * loop runs. The fake's replies are chosen by path, so a test changes an outcome by setting a
 * route again.
 */
#include "tests/business/conversation/KXSessionHistoryTestRig.h"

#include "business/conversation/ChatSession.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/stores/ISessionHistoryStore.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/chat/KXSqliteHistoryStore.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QtTest>

// The paths include the /trv2 that setUp() also puts into the API URL; the two have to change
// together.
const QString KXSessionHistoryTestRig::kMessagesPath = QStringLiteral("/trv2/rms004");
const QString KXSessionHistoryTestRig::kDetailPath = QStringLiteral("/trv2/rms002");
const QString KXSessionHistoryTestRig::kFailed = KXApiTestTools::reply(QStringLiteral("500"));

IContextService *KXSessionHistoryTestRig::context()
{
    return KXPlatform::instance()->getContextService();
}

ChatSession *KXSessionHistoryTestRig::room(const QString &name)
{
    ChatSession session;
    session.setID(QStringLiteral("tev_1_%1@muc.kx.test").arg(name));
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

// Returns true without reading if done already holds, and false after 20 seconds. The deadline is
// only looked at between rounds, so a read that blocks is not cut short.
bool KXSessionHistoryTestRig::readUntil(const std::function<bool()> &done, const std::function<void()> &read)
{
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        read();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void KXSessionHistoryTestRig::setUp()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    m_store = new KXSqliteHistoryStore(m_dir.filePath(QStringLiteral("history.db")));
    KXPlatform::instance()->init(new KXStubBusiProcess, m_store, new KXCodecImpl);
    KXPlatform::instance()->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    // The same store object goes to the platform and to the installed interface, so both work on
    // one database.
    ISessionHistoryStore::install(m_store);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    KXUser *self = context()->GetMySelf();
    self->setExtID(5);
    self->setOrgId(QStringLiteral("12"));
    // A failing check returns from setUp() only; the calling initTestCase() goes on with its next
    // statement.
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // Until a test gives its own reply, the history and room requests fail.
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json, kFailed));
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, kFailed));
    // The server knows no user the tests do not file themselves.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}
