/*
 * Writes and reads its two fields by hand, without a key table.
 */
#include "business/api/ErrCode.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ErrCode::toMap() const
{
    QVariantMap map;
    // The cast fixes the stored type as qlonglong, matching toLongLong in loadMap.
    map.insert(QStringLiteral("excelid"), QVariant(qlonglong(excelid)));
    map.insert(QStringLiteral("goodSysCode"), goodSysCode);
    return map;
}

void ErrCode::loadMap(const QVariantMap &map)
{
    excelid = map.value(QStringLiteral("excelid")).toLongLong();
    goodSysCode = map.value(QStringLiteral("goodSysCode")).toString();
}
