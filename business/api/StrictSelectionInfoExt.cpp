#include "business/api/StrictSelectionInfoExt.h"

#include "business/api/RecordConvert_p.h"

QVariantMap StrictSelectionInfoExt::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("strictSelection"), strictSelection);
    map.insert(QStringLiteral("baseDeposit"), baseDeposit);
    map.insert(QStringLiteral("scope"), scope);
    return map;
}

void StrictSelectionInfoExt::loadMap(const QVariantMap &map)
{
    organName = map.value(QStringLiteral("organName")).toString();
    strictSelection = map.value(QStringLiteral("strictSelection")).toInt();
    baseDeposit = map.value(QStringLiteral("baseDeposit")).toString();
    scope = map.value(QStringLiteral("scope")).toString();
}
