#include "business/api/LocationCity.h"

#include "business/api/RecordConvert_p.h"

QVariantMap LocationCity::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("autoName"), autoName);
    map.insert(QStringLiteral("phone"), phone);
    map.insert(QStringLiteral("provinceID"), provinceID);
    map.insert(QStringLiteral("province"), province);
    map.insert(QStringLiteral("cityID"), cityID);
    map.insert(QStringLiteral("city"), city);
    map.insert(QStringLiteral("areaID"), areaID);
    map.insert(QStringLiteral("area"), area);
    map.insert(QStringLiteral("adress"), adress);
    map.insert(QStringLiteral("introduce"), introduce);
    return map;
}

void LocationCity::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    autoName = map.value(QStringLiteral("autoName")).toString();
    phone = map.value(QStringLiteral("phone")).toString();
    provinceID = map.value(QStringLiteral("provinceID")).toInt();
    province = map.value(QStringLiteral("province")).toString();
    cityID = map.value(QStringLiteral("cityID")).toInt();
    city = map.value(QStringLiteral("city")).toString();
    areaID = map.value(QStringLiteral("areaID")).toInt();
    area = map.value(QStringLiteral("area")).toString();
    adress = map.value(QStringLiteral("adress")).toString();
    introduce = map.value(QStringLiteral("introduce")).toString();
}
