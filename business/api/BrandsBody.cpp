/*
 * Carries a list of brands under the key brandsList; if it is missing, appendFrom receives an
 * invalid QVariant.
 */
#include "business/api/BrandsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BrandsBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("brandsList"), RecordConvert::toVariantList(brandsList));
    return map;
}

void BrandsBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(brandsList, map.value(QStringLiteral("brandsList")));
}
