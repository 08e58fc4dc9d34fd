#include "business/api/StoreManage.h"

#include "business/api/RecordConvert_p.h"

QVariantMap StoreManage::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("status"), status);
    return map;
}

void StoreManage::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("organId")).toInt();
    status = map.value(QStringLiteral("status")).toInt();
}
