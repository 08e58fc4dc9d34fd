/*
 * Starts the test server with three accounts, sets the process-wide platform up for alice and logs
 * bob in as a scripted peer. Alice is left offline: her account object comes from restartClient()
 * or from the test itself. Lookups go through the platform's context, not through that object, so
 * startServer() has to run before them.
 */
#include "tests/platform/im/KXImAccountTestRig.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QtTest>

const QString KXImAccountTestRig::kPassword = QStringLiteral("s3cret-pw");

QString KXImAccountTestRig::body(const QString &id, const QString &text)
{
    return KXXmppPeer::chatBody(id, text);
}

IContextService *KXImAccountTestRig::context()
{
    return KXPlatform::instance()->getContextService();
}

// A direct chat is filed under a room JID as well, so a peer's plain name such as bob is joined
// with the configured MUC domain first. Tests take null for not stored.
KXMessage *KXImAccountTestRig::stored(const QString &session, const QString &id) const
{
    return context()->GetKXMessage(KXUtils::getRoomJid(session, KXConfiger::instance()->getMucDomain()), id);
}

void KXImAccountTestRig::startServer()
{
    KXTestEnv::useAppDir(m_appDir.path());
    QVERIFY(m_server->addUser(QStringLiteral("alice"), kPassword));
    QVERIFY(m_server->addUser(QStringLiteral("bob"), kPassword));
    QVERIFY(m_server->addUser(QStringLiteral("carol"), kPassword));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));

    KXPlatform *platform = KXPlatform::instance();
    platform->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
    // Connected before any account exists, so that the first login's events and log lines are
    // recorded.
    platform->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    platform->RegistPlatFormLog(&m_events, SLOT(onLog(QString)));
    KXConfiger::instance()->setImServer(m_server->domain(), QStringLiteral("127.0.0.1"), m_server->port());
    context()->GetMySelf()->setID(QStringLiteral("alice"));

    KXImTiming timing;
    timing.retryWaitMs = 300;
    timing.heartbeatMs = 400;
    // A busy machine can hold the server silent for seconds (ejabberd once
    // answered nothing for two right after the login): only a pause this test
    // makes itself may look like a dead server.
    timing.heartbeatMisses = 15;
    timing.sendAckTimeoutMs = 4000;
    timing.caFile = m_server->caFile();
    KXImAccountServiceImpl::setTiming(timing);
    KXImAccountServiceImpl::setMemberWaitSecs(2);

    m_bob = std::make_unique<KXXmppPeer>();
    QVERIFY(m_bob->start(*m_server, QStringLiteral("bob"), kPassword));
}

void KXImAccountTestRig::stopServer()
{
    m_bob.reset();
    // The account goes before the server stops: left alive, it would take the stop for a lost
    // connection and retry.
    m_im.reset();
    m_server->stop();
}

void KXImAccountTestRig::restartClient()
{
    // Released first, since the assignment below builds the new account before it lets go of the
    // old one.
    m_im.reset();
    m_im = std::make_shared<KXImAccountServiceImpl>(context(), KXPlatform::instance()->getCodecImpl());
    m_im->Initalize(QStringLiteral("alice"), kPassword);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
}
