/*
 * Ties a sandbox's life to the process-wide KXConfiger, and judges a stop by probing the port over
 * TCP.
 */
#include "tests/sandbox/KXSandboxTestRig.h"

#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTcpSocket>

bool KXSandboxTestRig::start()
{
    KXTestEnv::useAppDir(appDir.path());
    KXSandbox::Options options;
    options.appDir = appDir.path();
    if (!sandbox.start(options))
        return false;
    KXConfiger::instance()->init(sandbox.configPath());
    return true;
}

bool KXSandboxTestRig::stop()
{
    // Read before stop(), so the probe doesn't depend on what a stopped sandbox reports.
    const quint16 xmpp = sandbox.xmppPort();
    sandbox.stop();
    return !listens(xmpp);
}

bool KXSandboxTestRig::listens(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), port);
    // Blocks up to two seconds; refusal or timeout both give false.
    return probe.waitForConnected(2000);
}
