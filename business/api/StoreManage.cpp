/*
 * Converts a StoreManage to and from a QVariantMap.
 */
#include "business/api/StoreManage.h"

#include "business/api/RecordKeys_p.h"

namespace {
// id is loaded from "organId" but written as "id", hence its two one-way rows.
const RecordKeys<StoreManage> kStoreManageKeys = {
    {"organId", &StoreManage::id, RecordKey::ReadOnly},
    {"id", &StoreManage::id, RecordKey::WriteOnly},
    {"status", &StoreManage::status},
};
} // namespace

QVariantMap StoreManage::toMap() const
{
    return kStoreManageKeys.toMap(*this);
}

void StoreManage::loadMap(const QVariantMap &map)
{
    kStoreManageKeys.load(map, *this);
}
