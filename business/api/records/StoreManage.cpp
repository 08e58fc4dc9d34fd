/*
 * Converts a StoreManage to and from a map, with different key names for id in the two directions.
 */
#include "business/api/records/StoreManage.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Two rows share one member: loading {organId: 7, status: 1} sets id to 7, and toMap() then writes
// {id: 7, status: 1}.
const RecordKeys<StoreManage> kStoreManageKeys = {
    {QStringLiteral("organId"), &StoreManage::id, RecordKey::ReadOnly},
    {QStringLiteral("id"), &StoreManage::id, RecordKey::WriteOnly},
    {QStringLiteral("status"), &StoreManage::status},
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
