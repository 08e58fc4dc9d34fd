/*
 * Converts FriendUser using the shared kUserKeys template, instantiated for this type, instead of
 * a local table.
 */
#include "business/api/records/FriendUser.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap FriendUser::toMap() const
{
    return kUserKeys<FriendUser>.toMap(*this);
}

void FriendUser::loadMap(const QVariantMap &map)
{
    kUserKeys<FriendUser>.load(map, *this);
}
