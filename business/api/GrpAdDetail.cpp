#include "business/api/GrpAdDetail.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GrpAdDetail::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpAd"), grpAd.toMap());
    map.insert(QStringLiteral("files"), RecordConvert::toVariantList(files));
    return map;
}

void GrpAdDetail::loadMap(const QVariantMap &map)
{
    grpAd.loadMap(map.value(QStringLiteral("grpAd")).toMap());
    RecordConvert::appendFrom(files, map.value(QStringLiteral("files")));
}
