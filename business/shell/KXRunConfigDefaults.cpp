// The run configuration's default factories: the client's own windows and
// business hooks. Handed in while the library loads, so that the
// configuration the host creates first already has them.
#include "business/account/frmlogin.h"
#include "business/context/ContextService.h"
#include "business/context/RunConfig.h"
#include "business/shell/BusinessImpl.h"
#include "business/shell/CTRVAboutWnd.h"
#include "business/shell/CTRVMainWindow.h"

namespace KXRunConfigDefaultsLocal {

void fill(TRV::RunConfig &config)
{
    config.setMainWindowFactory([] { return new CTRVMainWindow; });
    config.setLoginDialogFactory([] { return new frmlogin; });
    config.setAboutDialogFactory([] { return new CTRVAboutWnd; });
    config.setBusiProcessFactory([] { return new BusinessImpl(contextService()); });
}

const bool kHandedIn = (TRV::RunConfig::setDefaults(&fill), true);

} // namespace KXRunConfigDefaultsLocal
