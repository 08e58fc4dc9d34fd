#include "business/api/SeriesInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap SeriesInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("ename"), ename);
    map.insert(QStringLiteral("makeID"), makeID);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("seriesid"), seriesid);
    map.insert(QStringLiteral("sort"), sort);
    return map;
}

void SeriesInfo::loadMap(const QVariantMap &map)
{
    ename = map.value(QStringLiteral("ename")).toString();
    makeID = map.value(QStringLiteral("makeID")).toInt();
    name = map.value(QStringLiteral("name")).toString();
    seriesid = map.value(QStringLiteral("seriesid")).toInt();
    sort = map.value(QStringLiteral("sort")).toInt();
}
