#include "business/api/IApiAccount.h"

#include <atomic>

namespace IApiAccountLocal {

// Stands in until the data context is there: nobody signed in.
class NoAccount : public IApiAccount
{
public:
    QString accessToken() const override { return QString(); }
    UserInfo myself() const override { return UserInfo(); }
    bool isSingleGroup() const override { return false; }
};

NoAccount g_fallback;
// Constant-initialised, so that an install made while the library loads
// cannot run before it.
std::atomic<IApiAccount *> g_account{nullptr};

} // namespace IApiAccountLocal

void IApiAccount::install(IApiAccount *account)
{
    IApiAccountLocal::g_account.store(account, std::memory_order_release);
}

IApiAccount *IApiAccount::current()
{
    IApiAccount *account = IApiAccountLocal::g_account.load(std::memory_order_acquire);
    return account ? account : &IApiAccountLocal::g_fallback;
}
