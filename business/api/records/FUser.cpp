/*
 * Converts a user record through a key table templated on the record type.
 */
#include "business/api/records/FUser.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap FUser::toMap() const
{
    return kUserKeys<FUser>.toMap(*this);
}

void FUser::loadMap(const QVariantMap &map)
{
    kUserKeys<FUser>.load(map, *this);
}
