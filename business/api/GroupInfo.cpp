/*
 * Converts GroupInfo field by field, leaving its goodBill list to RecordConvert.
 */
#include "business/api/GroupInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("itemNo"), itemNo);
    map.insert(QStringLiteral("partName"), partName);
    map.insert(QStringLiteral("amount"), amount);
    map.insert(QStringLiteral("goodBill"), RecordConvert::toVariantList(goodBill));
    return map;
}

void GroupInfo::loadMap(const QVariantMap &map)
{
    // A missing key or text that is no number gives 0, which replaces the old value.
    itemNo = map.value(QStringLiteral("itemNo")).toInt();
    partName = map.value(QStringLiteral("partName")).toString();
    amount = map.value(QStringLiteral("amount")).toInt();
    // Nothing clears goodBill first, unlike the scalars above, which are overwritten.
    RecordConvert::appendFrom(goodBill, map.value(QStringLiteral("goodBill")));
}
