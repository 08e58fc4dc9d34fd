#include "business/api/GCategory.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GCategory::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("gcategoryCode"), gcategoryCode);
    map.insert(QStringLiteral("gcategoryName"), gcategoryName);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("standCodes"), standCodes);
    map.insert(QStringLiteral("standNames"), standNames);
    return map;
}

void GCategory::loadMap(const QVariantMap &map)
{
    gcategoryCode = map.value(QStringLiteral("gcategoryCode")).toString();
    gcategoryName = map.value(QStringLiteral("gcategoryName")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    standCodes = map.value(QStringLiteral("standCodes")).toString();
    standNames = map.value(QStringLiteral("standNames")).toString();
}
