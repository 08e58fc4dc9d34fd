/*
 * Joins one notice, grpAd, with its list of files.
 */
#include "business/api/BusiGroupAdBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusiGroupAdBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpAd"), grpAd.toMap());
    map.insert(QStringLiteral("files"), RecordConvert::toVariantList(files));
    return map;
}

void BusiGroupAdBody::loadMap(const QVariantMap &map)
{
    // A missing or unsuitable entry becomes an empty map, so loadMap is still called.
    grpAd.loadMap(map.value(QStringLiteral("grpAd")).toMap());
    RecordConvert::appendFrom(files, map.value(QStringLiteral("files")));
}
