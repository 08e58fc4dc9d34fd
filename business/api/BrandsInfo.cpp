#include "business/api/BrandsInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BrandsInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("EName"), EName);
    map.insert(QStringLiteral("brandId"), brandId);
    map.insert(QStringLiteral("brandLogo"), brandLogo);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("pyf"), pyf);
    return map;
}

void BrandsInfo::loadMap(const QVariantMap &map)
{
    EName = map.value(QStringLiteral("EName")).toString();
    brandId = map.value(QStringLiteral("brandId")).toInt();
    brandLogo = map.value(QStringLiteral("brandLogo")).toString();
    name = map.value(QStringLiteral("name")).toString();
    pyf = map.value(QStringLiteral("pyf")).toString();
}
