#include "business/api/RegisterParam.h"

#include "business/api/RecordConvert_p.h"

QVariantMap RegisterParam::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("bindPhone"), bindPhone);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("staffName"), staffName);
    map.insert(QStringLiteral("passWord"), passWord);
    map.insert(QStringLiteral("invitationCode"), invitationCode);
    map.insert(QStringLiteral("telephone"), telephone);
    map.insert(QStringLiteral("vcode"), vcode);
    map.insert(QStringLiteral("verId"), verId);
    map.insert(QStringLiteral("indId"), indId);
    map.insert(QStringLiteral("mode"), mode);
    map.insert(QStringLiteral("organTypes"), organTypes);
    map.insert(QStringLiteral("classifyRole"), classifyRole);
    map.insert(QStringLiteral("otherType"), otherType);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    map.insert(QStringLiteral("keyword"), keyword);
    map.insert(QStringLiteral("locationCityId"), locationCityId);
    map.insert(QStringLiteral("province"), province);
    map.insert(QStringLiteral("city"), city);
    map.insert(QStringLiteral("district"), district);
    map.insert(QStringLiteral("address"), address);
    map.insert(QStringLiteral("sendChannel"), sendChannel);
    map.insert(QStringLiteral("deviceToken"), deviceToken);
    map.insert(QStringLiteral("organPhotoList"), RecordConvert::toVariantList(organPhotoList));
    map.insert(QStringLiteral("organCategoryList"), RecordConvert::toVariantList(organCategoryList));
    map.insert(QStringLiteral("organVehicleList"), RecordConvert::toVariantList(organVehicleList));
    return map;
}

void RegisterParam::loadMap(const QVariantMap &map)
{
    bindPhone = map.value(QStringLiteral("bindPhone")).toString();
    organName = map.value(QStringLiteral("organName")).toString();
    staffName = map.value(QStringLiteral("staffName")).toString();
    passWord = map.value(QStringLiteral("passWord")).toString();
    invitationCode = map.value(QStringLiteral("invitationCode")).toString();
    telephone = map.value(QStringLiteral("telephone")).toString();
    vcode = map.value(QStringLiteral("vcode")).toString();
    verId = map.value(QStringLiteral("verId")).toString();
    indId = map.value(QStringLiteral("indId")).toInt();
    mode = map.value(QStringLiteral("mode")).toInt();
    organTypes = map.value(QStringLiteral("organTypes")).toString();
    classifyRole = map.value(QStringLiteral("classifyRole")).toString();
    otherType = map.value(QStringLiteral("otherType")).toString();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    keyword = map.value(QStringLiteral("keyword")).toString();
    locationCityId = map.value(QStringLiteral("locationCityId")).toInt();
    province = map.value(QStringLiteral("province")).toInt();
    city = map.value(QStringLiteral("city")).toInt();
    district = map.value(QStringLiteral("district")).toInt();
    address = map.value(QStringLiteral("address")).toString();
    sendChannel = map.value(QStringLiteral("sendChannel")).toString();
    deviceToken = map.value(QStringLiteral("deviceToken")).toString();
    RecordConvert::appendFrom(organPhotoList, map.value(QStringLiteral("organPhotoList")));
    RecordConvert::appendFrom(organCategoryList, map.value(QStringLiteral("organCategoryList")));
    RecordConvert::appendFrom(organVehicleList, map.value(QStringLiteral("organVehicleList")));
}
