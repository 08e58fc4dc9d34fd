// The client as the host program runs it, for the end-to-end test: the same
// run configuration and TRV::start, plus a probe that reports the client's
// state and the window thread's longest stall (see KXClientProbe), and, when
// asked, walks through the client's windows (see KXClientJourney).
// KX_PROBE_APP_DIR, when set, is the application folder (the sandbox's).

#include "business/account/frmlogin.h"
#include "business/context/RunConfig.h"
#include "business/shell/BusinessImpl.h"
#include "business/shell/CTRVAboutWnd.h"
#include "business/shell/CTRVMainWindow.h"
#include "business/shell/TRVStart.h"
#include "platform/core/KXAppPaths.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/e2e/KXClientJourney.h"
#include "tests/e2e/KXClientProbe.h"

#include <QCoreApplication>

#include <cstdlib>

int main(int argc, char **argv)
{
    TRV::RunConfig *config = TRV::RunConfig::instance();
    config->setRcModule(QStringLiteral("kxclient"));
    config->setVersionCode(100);
    config->setFileVersion(QStringLiteral("1.0.0.0"));
    config->setConfigFile(QStringLiteral("kx.ini"));
    // The folder of the web-page package, as the host program names it.
    config->setWebPackagePath(QStringLiteral("kx"));
    // The configuration names the program's own folder; the sandbox's is
    // another, so the file is read again from there.
    if (const char *appDir = std::getenv("KX_PROBE_APP_DIR")) {
        KXAppPaths::setAppDir(QString::fromLocal8Bit(appDir));
        KXConfiger::instance()->init(KXAppPaths::path(QStringLiteral("config/kx.ini")));
    }
    config->setBusiProcessFactory([] { return new BusinessImpl(KXPlatform::instance()->getContextService()); });
    config->setLoginDialogFactory([] { return new frmlogin; });
    config->setMainWindowFactory([] { return new CTRVMainWindow; });
    config->setAboutDialogFactory([] { return new CTRVAboutWnd; });
    config->setAppInitHandler([](QCoreApplication *app) {
        new KXClientProbe(app);
        KXClientJourney::startIfAsked(app);
    });
    return TRV::start(argc, argv);
}
