/*
 * Starts the fakes and points the client's configuration at them, stopping at the first failure
 * with its reason. The configuration must be initialised before the API address is set in it.
 */
#include "tests/business/account/KXAccountTestRig.h"

#include "business/api/ApiService.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QThreadPool>

QString KXAccountTestRig::start()
{
    if (!dir.isValid() || !storeDir.isValid())
        return QStringLiteral("no temporary folder");
    KXTestEnv::useAppDir(dir.path());
    KXConfiger::instance()->init(dir.filePath(QStringLiteral("config/kx.ini")));
    if (!fake.start(QString(), false, KXJsonApiFake::Serve::Operations))
        return fake.errorString();
    KXConfiger::instance()->setApiUrl(fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    if (!store.start(storeDir.path()))
        return store.errorString();
    // The pool is only ever widened, so a machine with 8 threads keeps its 8.
    if (QThreadPool::globalInstance()->maxThreadCount() < 4)
        QThreadPool::globalInstance()->setMaxThreadCount(4);
    ApiService::instance();
    return QString();
}
