#pragma once

#include "platform/im/KXImAccountServiceImpl.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXXmppPeer.h"
#include "tests/fixtures/KXXmppTestServer.h"

#include <QTemporaryDir>

#include <memory>

class IContextService;
class KXMessage;

// The IM account against a real server: alice is the platform's account,
// bob a scripted peer. A test class derives from it, after QObject, and
// calls startServer() and stopServer() from its initTestCase and
// cleanupTestCase.
class KXImAccountTestRig
{
protected:
    static const QString kPassword; // alice's, bob's and carol's
    // The server's stamps have whole seconds, from the kernel's coarse clock,
    // which runs a tick or more behind the one the test reads (more on a busy
    // machine): a stamp may name the second before the test's own time.
    static constexpr quint64 kStampSlackMs = 3000;

    static QString body(const QString &id, const QString &text);
    static IContextService *context();

    // The server with alice, bob and carol, the platform set up for alice
    // with short waits, and bob logged in. Checks as a test does: look at
    // QTest::currentTestFailed() afterwards.
    void startServer();
    void stopServer();

    KXMessage *stored(const QString &peer, const QString &id) const;
    // A new account object logs in: the client as after a restart, holding no room.
    void restartClient();

    QTemporaryDir m_appDir;
    std::unique_ptr<KXXmppTestServer> m_server = KXXmppTestServer::create();
    KXEventRecorder m_events;
    std::shared_ptr<KXImAccountServiceImpl> m_im;
    std::unique_ptr<KXXmppPeer> m_bob;
};
