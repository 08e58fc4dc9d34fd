#include "business/api/BusinessGroupSellerMode.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusinessGroupSellerMode::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpId"), grpId);
    map.insert(QStringLiteral("sellerList"), sellerList);
    map.insert(QStringLiteral("goodsList"), goodsList);
    map.insert(QStringLiteral("csList"), csList);
    map.insert(QStringLiteral("recList"), recList);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    return map;
}

void BusinessGroupSellerMode::loadMap(const QVariantMap &map)
{
    grpId = map.value(QStringLiteral("grpId")).toInt();
    sellerList = map.value(QStringLiteral("sellerList")).toInt();
    goodsList = map.value(QStringLiteral("goodsList")).toInt();
    csList = map.value(QStringLiteral("csList")).toInt();
    recList = map.value(QStringLiteral("recList")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
}
