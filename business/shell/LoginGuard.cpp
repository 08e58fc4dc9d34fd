#include "business/shell/LoginGuard.h"

#include "business/api/records/UserInfo.h"
#include "platform/core/AppHelper.h"
#include "platform/os/KXSingleInstance.h"

namespace {

KXSingleInstance &typedAccountKey()
{
    static KXSingleInstance key;
    return key;
}

} // namespace

QString LoginGuard::key(const QString &appKey, const UserInfo &user)
{
    // The numeric user id is the account's identity; the IM id stands in for a
    // reply without one.
    const QString account = user.id > 0 ? QString::number(user.id) : user.buID.toLower();
    return appKey + QStringLiteral("/login/") + account;
}

QString LoginGuard::typedKey(const QString &appKey, const QString &typedAccount)
{
    return appKey + QStringLiteral("/typed/") + typedAccount.toLower();
}

bool LoginGuard::isTypedAccountTaken(const QString &appKey, const QString &typedAccount)
{
    return !typedAccount.isEmpty() && KXSingleInstance::isKeyTaken(typedKey(appKey, typedAccount));
}

bool LoginGuard::take(const QString &appKey, const UserInfo &user, const QString &typedAccount)
{
    release();
    if (!AppHelper::registerKeyInSharedMemory(key(appKey, user), QString()))
        return false;
    // Only a help for the early check: the account key above decides.
    if (!typedAccount.isEmpty())
        typedAccountKey().take(typedKey(appKey, typedAccount), QString());
    return true;
}

void LoginGuard::release()
{
    typedAccountKey().release();
    AppHelper::unregisterKeyInSharedMemory();
}
