#include "business/api/BusiGroupMemberCategorys.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusiGroupMemberCategorys::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("categoryId"), categoryId);
    map.insert(QStringLiteral("pId"), pId);
    map.insert(QStringLiteral("pName"), pName);
    map.insert(QStringLiteral("cId"), cId);
    map.insert(QStringLiteral("cName"), cName);
    map.insert(QStringLiteral("typeCode"), typeCode);
    map.insert(QStringLiteral("categoryName"), categoryName);
    map.insert(QStringLiteral("gmcId"), gmcId);
    return map;
}

void BusiGroupMemberCategorys::loadMap(const QVariantMap &map)
{
    categoryId = map.value(QStringLiteral("categoryId")).toInt();
    pId = map.value(QStringLiteral("pId")).toInt();
    pName = map.value(QStringLiteral("pName")).toString();
    cId = map.value(QStringLiteral("cId")).toInt();
    cName = map.value(QStringLiteral("cName")).toString();
    typeCode = map.value(QStringLiteral("typeCode")).toString();
    categoryName = map.value(QStringLiteral("categoryName")).toString();
    gmcId = map.value(QStringLiteral("gmcId")).toInt();
}
