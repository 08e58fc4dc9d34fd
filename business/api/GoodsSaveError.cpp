#include "business/api/GoodsSaveError.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GoodsSaveError::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("errInfo"), errInfo);
    map.insert(QStringLiteral("errStr"), errStr);
    map.insert(QStringLiteral("errList"), RecordConvert::toVariantList(errList));
    return map;
}

void GoodsSaveError::loadMap(const QVariantMap &map)
{
    errInfo = map.value(QStringLiteral("errInfo")).toString();
    errStr = map.value(QStringLiteral("errStr")).toString();
    RecordConvert::appendFrom(errList, map.value(QStringLiteral("errList")));
}
