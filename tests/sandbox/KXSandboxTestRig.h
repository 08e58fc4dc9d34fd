#pragma once

#include "sandbox/KXSandbox.h"

#include <QTemporaryDir>

// The demo sandbox a test class talks to as the client does: started over
// a client folder of its own, whose configuration the client then reads.
class KXSandboxTestRig
{
public:
    // false: the sandbox's errorString() says why.
    bool start();
    // Stops the sandbox; false when its XMPP port still answers.
    bool stop();

    static bool listens(quint16 port);

    QTemporaryDir appDir;
    KXSandbox sandbox;
};
