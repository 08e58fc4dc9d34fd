#include "business/shell/LoginGuard.h"

#include "business/api/UserInfo.h"
#include "platform/core/AppHelper.h"

QString LoginGuard::key(const QString &appKey, const UserInfo &user)
{
    // The numeric user id is the account's identity; the IM id stands in for a
    // reply without one.
    const QString account = user.id > 0 ? QString::number(user.id) : user.buID.toLower();
    return appKey + QStringLiteral("/login/") + account;
}

bool LoginGuard::take(const QString &appKey, const UserInfo &user)
{
    AppHelper::unregisterKeyInSharedMemory();
    return AppHelper::registerKeyInSharedMemory(key(appKey, user), QString());
}

void LoginGuard::release()
{
    AppHelper::unregisterKeyInSharedMemory();
}
