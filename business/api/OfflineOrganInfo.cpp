#include "business/api/OfflineOrganInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OfflineOrganInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("locationCityName"), locationCityName);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("staffName"), staffName);
    map.insert(QStringLiteral("provinceName"), provinceName);
    map.insert(QStringLiteral("cityName"), cityName);
    map.insert(QStringLiteral("districtName"), districtName);
    map.insert(QStringLiteral("fullAddress"), fullAddress);
    map.insert(QStringLiteral("className"), className);
    map.insert(QStringLiteral("classRoleName"), classRoleName);
    map.insert(QStringLiteral("indName"), indName);
    map.insert(QStringLiteral("scope"), scope);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("grpId"), grpId);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    map.insert(QStringLiteral("bossName"), bossName);
    map.insert(QStringLiteral("telephone"), telephone);
    map.insert(QStringLiteral("busineScope"), busineScope);
    map.insert(QStringLiteral("province"), province);
    map.insert(QStringLiteral("city"), city);
    map.insert(QStringLiteral("district"), district);
    map.insert(QStringLiteral("address"), address);
    map.insert(QStringLiteral("createOrganID"), createOrganID);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("organTypes"), organTypes);
    map.insert(QStringLiteral("pinYin"), pinYin);
    map.insert(QStringLiteral("indId"), indId);
    map.insert(QStringLiteral("classifyRole"), classifyRole);
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("otherType"), otherType);
    map.insert(QStringLiteral("locationCityId"), locationCityId);
    map.insert(QStringLiteral("astatus"), astatus);
    map.insert(QStringLiteral("reason"), reason);
    map.insert(QStringLiteral("astatusTime"), QVariant(qlonglong(astatusTime)));
    map.insert(QStringLiteral("organId"), organId);
    return map;
}

void OfflineOrganInfo::loadMap(const QVariantMap &map)
{
    locationCityName = map.value(QStringLiteral("locationCityName")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    staffName = map.value(QStringLiteral("staffName")).toString();
    provinceName = map.value(QStringLiteral("provinceName")).toString();
    cityName = map.value(QStringLiteral("cityName")).toString();
    districtName = map.value(QStringLiteral("districtName")).toString();
    fullAddress = map.value(QStringLiteral("fullAddress")).toString();
    className = map.value(QStringLiteral("className")).toString();
    classRoleName = map.value(QStringLiteral("classRoleName")).toString();
    indName = map.value(QStringLiteral("indName")).toString();
    scope = map.value(QStringLiteral("scope")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    grpId = map.value(QStringLiteral("grpId")).toInt();
    organName = map.value(QStringLiteral("organName")).toString();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    bossName = map.value(QStringLiteral("bossName")).toString();
    telephone = map.value(QStringLiteral("telephone")).toString();
    busineScope = map.value(QStringLiteral("busineScope")).toString();
    province = map.value(QStringLiteral("province")).toInt();
    city = map.value(QStringLiteral("city")).toInt();
    district = map.value(QStringLiteral("district")).toInt();
    address = map.value(QStringLiteral("address")).toString();
    createOrganID = map.value(QStringLiteral("createOrganID")).toInt();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    organTypes = map.value(QStringLiteral("organTypes")).toString();
    pinYin = map.value(QStringLiteral("pinYin")).toString();
    indId = map.value(QStringLiteral("indId")).toInt();
    classifyRole = map.value(QStringLiteral("classifyRole")).toString();
    status = map.value(QStringLiteral("status")).toInt();
    otherType = map.value(QStringLiteral("otherType")).toString();
    locationCityId = map.value(QStringLiteral("locationCityId")).toInt();
    astatus = map.value(QStringLiteral("astatus")).toInt();
    reason = map.value(QStringLiteral("reason")).toString();
    astatusTime = map.value(QStringLiteral("astatusTime")).toLongLong();
    organId = map.value(QStringLiteral("organId")).toInt();
}
