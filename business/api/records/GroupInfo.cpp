/*
 * Converts GroupInfo to and from a QVariantMap. Its list of GoodsItem records goes under
 * "goodBill"; one table keeps both directions in step.
 */
#include "business/api/records/GroupInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<GroupInfo> kGroupInfoKeys = {
    {QStringLiteral("itemNo"), &GroupInfo::itemNo},
    {QStringLiteral("partName"), &GroupInfo::partName},
    {QStringLiteral("amount"), &GroupInfo::amount},
    {QStringLiteral("goodBill"), &GroupInfo::goodBill},
};
} // namespace

QVariantMap GroupInfo::toMap() const
{
    return kGroupInfoKeys.toMap(*this);
}

void GroupInfo::loadMap(const QVariantMap &map)
{
    kGroupInfoKeys.load(map, *this);
}
