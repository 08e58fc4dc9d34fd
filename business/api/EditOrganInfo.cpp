#include "business/api/EditOrganInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap EditOrganInfo::toMap() const
{
    QVariantMap map;
    if (!organName.isEmpty())
        map.insert(QStringLiteral("organName"), organName);
    if (!organAbbr.isEmpty())
        map.insert(QStringLiteral("organAbbr"), organAbbr);
    if (!logoPath.isEmpty())
        map.insert(QStringLiteral("logoPath"), logoPath);
    if (province > 0)
        map.insert(QStringLiteral("province"), province);
    if (city > 0)
        map.insert(QStringLiteral("city"), city);
    if (district > 0)
        map.insert(QStringLiteral("district"), district);
    map.insert(QStringLiteral("isCertified"), isCertified);
    if (!address.isEmpty())
        map.insert(QStringLiteral("address"), address);
    if (!telephone.isEmpty())
        map.insert(QStringLiteral("telephone"), telephone);
    if (!organTypes.isEmpty())
        map.insert(QStringLiteral("organTypes"), organTypes);
    if (!businessLicence.isEmpty())
        map.insert(QStringLiteral("businessLicence"), businessLicence);
    if (!introduction.isEmpty())
        map.insert(QStringLiteral("introduction"), introduction);
    map.insert(QStringLiteral("organPhotoList"), RecordConvert::toVariantList(organPhotoList));
    if (!organCategoryList.isEmpty())
        map.insert(QStringLiteral("organCategoryList"), RecordConvert::toVariantList(organCategoryList));
    if (!organVehicleList.isEmpty())
        map.insert(QStringLiteral("organVehicleList"), RecordConvert::toVariantList(organVehicleList));
    return map;
}

void EditOrganInfo::loadMap(const QVariantMap &map)
{
    organName = map.value(QStringLiteral("organName")).toString();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    logoPath = map.value(QStringLiteral("logoPath")).toString();
    province = map.value(QStringLiteral("province")).toInt();
    city = map.value(QStringLiteral("city")).toInt();
    district = map.value(QStringLiteral("district")).toInt();
    isCertified = map.value(QStringLiteral("isCertified")).toInt();
    address = map.value(QStringLiteral("address")).toString();
    telephone = map.value(QStringLiteral("telephone")).toString();
    organTypes = map.value(QStringLiteral("organTypes")).toString();
    businessLicence = map.value(QStringLiteral("businessLicence")).toString();
    introduction = map.value(QStringLiteral("introduction")).toString();
    RecordConvert::appendFrom(organPhotoList, map.value(QStringLiteral("organPhotoList")));
    RecordConvert::appendFrom(organCategoryList, map.value(QStringLiteral("organCategoryList")));
    RecordConvert::appendFrom(organVehicleList, map.value(QStringLiteral("organVehicleList")));
}
