/*
 * Answers the API service's account questions by asking the data context and run configuration
 * anew each time, so nothing here can go stale.
 */
#include "business/context/ContextApiAccount.h"

#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"

QString ContextApiAccount::accessToken() const
{
    return DataContext::getAccessToken();
}

UserInfo ContextApiAccount::myself() const
{
    return DataContext::getMyself();
}

bool ContextApiAccount::isSingleGroup() const
{
    return TRV::RunConfig::instance()->isSingleGroup();
}

namespace ContextApiAccountLocal {

ContextApiAccount g_account;
// The comma expression runs install during static initialisation; g_account, defined above it, is
// constructed first.
const bool kInstalled = (IApiAccount::install(&g_account), true);

} // namespace ContextApiAccountLocal
