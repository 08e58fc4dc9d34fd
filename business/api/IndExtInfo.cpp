#include "business/api/IndExtInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap IndExtInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("indCode"), indCode);
    map.insert(QStringLiteral("indName"), indName);
    map.insert(QStringLiteral("indType"), indType);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("createOrgId"), createOrgId);
    return map;
}

void IndExtInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organId = map.value(QStringLiteral("organId")).toInt();
    indCode = map.value(QStringLiteral("indCode")).toString();
    indName = map.value(QStringLiteral("indName")).toString();
    indType = map.value(QStringLiteral("indType")).toString();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    createOrgId = map.value(QStringLiteral("createOrgId")).toInt();
}
