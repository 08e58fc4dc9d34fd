/*
 * Adds a member list to ValueObject. The parameters live in the base and the list in this class,
 * so every way of copying must carry both; the two detached forms also carry the id across
 * separately.
 */
#include "platform/core/KXOrganize.h"

KXOrganize::KXOrganize()
    : ValueObject(1)
{
}

KXOrganize::KXOrganize(SharedParams params, unsigned valueType)
    : ValueObject(std::move(params), valueType)
{
}

KXOrganize::~KXOrganize() = default;

KXOrganize KXOrganize::detachedCopy() const
{
    KXOrganize copy(detachedParams(), getValueType());
    copy.setCachedID(getID());
    copy.m_users = m_users;
    return copy;
}

KXOrganize KXOrganize::takeDetached()
{
    KXOrganize taken(takeParams(), getValueType());
    taken.setCachedID(getID());
    taken.m_users = std::move(m_users);
    return taken;
}

KXOrganize &KXOrganize::operator=(const KXOrganize &other)
{
    ValueObject::operator=(other);
    m_users = other.m_users;
    return *this;
}

void KXOrganize::addUser(const QString &userId)
{
    m_users.append(userId);
}

void KXOrganize::removeUser(const QString &userId)
{
    m_users.removeOne(userId);
}

int KXOrganize::getUsers(QList<QString> &out) const
{
    // Entries already in out count too: 2 there plus 3 members returns 5.
    out.append(m_users);
    return out.size();
}
