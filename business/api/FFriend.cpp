#include "business/api/FFriend.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FFriend::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("unionID"), unionID);
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("logoPath"), logoPath);
    map.insert(QStringLiteral("py"), py);
    map.insert(QStringLiteral("unionName"), unionName);
    map.insert(QStringLiteral("unionType"), unionType);
    map.insert(QStringLiteral("mark"), mark);
    map.insert(QStringLiteral("users"), RecordConvert::toVariantList(users));
    return map;
}

void FFriend::loadMap(const QVariantMap &map)
{
    name = map.value(QStringLiteral("name")).toString();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    unionID = map.value(QStringLiteral("unionID")).toInt();
    type = map.value(QStringLiteral("type")).toInt();
    logoPath = map.value(QStringLiteral("logoPath")).toString();
    py = map.value(QStringLiteral("py")).toString();
    unionName = map.value(QStringLiteral("unionName")).toString();
    unionType = map.value(QStringLiteral("unionType")).toString();
    mark = map.value(QStringLiteral("mark")).toString();
    RecordConvert::appendFrom(users, map.value(QStringLiteral("users")));
}
