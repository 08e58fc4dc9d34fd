/*
 * Exposes industryList as a one-entry QVariantMap; if the key is absent, loadMap passes appendFrom
 * an invalid QVariant.
 */
#include "business/api/CategoryBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap CategoryBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("industryList"), RecordConvert::toVariantList(industryList));
    return map;
}

void CategoryBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(industryList, map.value(QStringLiteral("industryList")));
}
