/*
 * Reads an integer and a string from a map, falling back to 0 and an empty string when keys are
 * missing.
 */
#include "business/api/GoodsCodePair.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GoodsCodePair::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void GoodsCodePair::loadMap(const QVariantMap &map)
{
    excelid = map.value(QStringLiteral("excelid")).toInt();
    goodSysCode = map.value(QStringLiteral("goodSysCode")).toString();
}
