#pragma once

#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXObjectStoreFake.h"

#include <QTemporaryDir>

// What the account windows' tests run against: an application folder, the
// recording API fake serving the canned operations (retries without pause)
// and the object-store fake, with a pool wide enough for the windows' jobs.
class KXAccountTestRig
{
public:
    // Empty when all is up, else the reason.
    QString start();

    QTemporaryDir dir;
    QTemporaryDir storeDir;
    KXJsonApiFake fake;
    KXObjectStoreFake store;
};
