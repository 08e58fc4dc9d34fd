#include "business/api/MakerInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap MakerInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("eName"), eName);
    map.insert(QStringLiteral("brandID"), brandID);
    map.insert(QStringLiteral("carLogo"), carLogo);
    map.insert(QStringLiteral("ename"), ename);
    map.insert(QStringLiteral("makeID"), makeID);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("pyf"), pyf);
    map.insert(QStringLiteral("seriesList"), RecordConvert::toVariantList(seriesList));
    map.insert(QStringLiteral("status"), status);
    return map;
}

void MakerInfo::loadMap(const QVariantMap &map)
{
    eName = map.value(QStringLiteral("eName")).toString();
    brandID = map.value(QStringLiteral("brandID")).toInt();
    carLogo = map.value(QStringLiteral("carLogo")).toString();
    ename = map.value(QStringLiteral("ename")).toString();
    makeID = map.value(QStringLiteral("makeID")).toInt();
    name = map.value(QStringLiteral("name")).toString();
    pyf = map.value(QStringLiteral("pyf")).toString();
    RecordConvert::appendFrom(seriesList, map.value(QStringLiteral("seriesList")));
    status = map.value(QStringLiteral("status")).toInt();
}
