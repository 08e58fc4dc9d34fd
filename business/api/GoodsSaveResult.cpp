/*
 * Fills a GoodsSaveResult from two lists in a map; the opposite direction yields no map.
 */
#include "business/api/GoodsSaveResult.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GoodsSaveResult::toMap() const
{
    // No return follows, so this call must not come back.
    RecordConvert::throwNotImplemented();
}

void GoodsSaveResult::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(sysCodeList, map.value(QStringLiteral("sysCodeList")));
    RecordConvert::appendFrom(errGoodsList, map.value(QStringLiteral("errGoodsList")));
}
