#pragma once

#include "platform/core/ValueObject.h"

#include <QList>
#include <QString>

// A company with its member user ids in the order added.
class KXOrganize : public ValueObject
{
public:
    KXOrganize();
    KXOrganize(const KXOrganize &other) = default;
    KXOrganize &operator=(const KXOrganize &other);
    ~KXOrganize();

    // What assignment to a new object gives, with a parameter map of its
    // own, made in one pass instead of storing the values one by one.
    KXOrganize detachedCopy() const;
    // detachedCopy(), moving the parameters out of this object when no other
    // object shares them; this object may only be destroyed or assigned
    // afterwards.
    KXOrganize takeDetached();

    void addUser(const QString &userId); // duplicates are kept
    void removeUser(const QString &userId); // the first occurrence only
    // Appends the member ids to out; returns out's size afterwards.
    int getUsers(QList<QString> &out) const;

private:
    KXOrganize(SharedParams params, unsigned valueType);

    QList<QString> m_users;
};
