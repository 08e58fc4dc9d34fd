/*
 * Turns the platform's login records into the plain entries that the login dialog shows. Every
 * query goes through logins(), which calls the replaceable m_source, and then sorts or searches
 * that fresh list. forget() is the exception: it works on the platform's store directly, whatever
 * source is set.
 */
#include "business/account/RememberedLogins.h"

#include "business/stores/DefaultPersistenceService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"

#include <algorithm>

namespace RememberedLoginsLocal {

QList<KXLoginInfo> platformLogins()
{
    QList<KXLoginInfo> logins;
    for (KXLoginInfo *info : KXPlatform::instance()->getLoginfoList()) {
        // A new record for each pass: assignment writes into maps that copies share, so reusing
        // one would change entries already appended.
        KXLoginInfo copy;
        copy = *info;
        logins.append(copy);
    }
    return logins;
}

RememberedLogins::Entry entryOf(const KXLoginInfo &login)
{
    // The order must match Entry's fields. The password is copied even when it is not to be
    // remembered, so readers test rememberPassword first.
    return {login.getID(), login.getRememberPwd(), login.getPassword(), login.getAutoLogin()};
}

} // namespace RememberedLoginsLocal

RememberedLogins::RememberedLogins() : m_source(RememberedLoginsLocal::platformLogins) {}

QList<KXLoginInfo> RememberedLogins::logins() const
{
    // Calling an empty std::function would throw, hence the test.
    return m_source ? m_source() : QList<KXLoginInfo>();
}

QList<RememberedLogins::Entry> RememberedLogins::byRecency() const
{
    // Must outlive sorted, whose pointers lead into this list.
    const QList<KXLoginInfo> source = logins();
    // Sorted by pointer: assigning login records writes into maps that their
    // copies share, so they cannot be sorted in place.
    QList<const KXLoginInfo *> sorted;
    for (const KXLoginInfo &login : source)
        sorted.append(&login);
    std::stable_sort(sorted.begin(), sorted.end(), [](const KXLoginInfo *a, const KXLoginInfo *b) {
        // Times 3, 5, 5 come out as 5, 5, 3, with the two equal ones in source order.
        return a->getLoginTime() > b->getLoginTime();
    });
    QList<Entry> entries;
    for (const KXLoginInfo *login : sorted)
        entries.append(RememberedLoginsLocal::entryOf(*login));
    return entries;
}

std::optional<RememberedLogins::Entry> RememberedLogins::find(const QString &id) const
{
    for (const KXLoginInfo &login : logins()) {
        if (login.getID().compare(id, Qt::CaseInsensitive) == 0)
            return RememberedLoginsLocal::entryOf(login);
    }
    return std::nullopt;
}

bool RememberedLogins::contains(const QString &id) const
{
    const QList<KXLoginInfo> source = logins();
    return std::any_of(source.cbegin(), source.cend(), [&id](const KXLoginInfo &login) { return login.getID() == id; });
}

void RememberedLogins::forget(const QString &id)
{
    // With a store of another type the cast gives null and nothing is deleted.
    if (auto *store = dynamic_cast<DefaultPersistenceService *>(KXPlatform::instance()->getDataPersistence()))
        store->DeleteLoginInfo(id);
}
