#include "business/api/OfflineOrganBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OfflineOrganBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organ"), organ.toMap());
    map.insert(QStringLiteral("organPhotoList"), RecordConvert::toVariantList(organPhotoList));
    map.insert(QStringLiteral("organCategoryList"), RecordConvert::toVariantList(organCategoryList));
    map.insert(QStringLiteral("organVehicleList"), RecordConvert::toVariantList(organVehicleList));
    return map;
}

void OfflineOrganBody::loadMap(const QVariantMap &map)
{
    organ.loadMap(map.value(QStringLiteral("organ")).toMap());
    RecordConvert::appendFrom(organPhotoList, map.value(QStringLiteral("organPhotoList")));
    RecordConvert::appendFrom(organCategoryList, map.value(QStringLiteral("organCategoryList")));
    RecordConvert::appendFrom(organVehicleList, map.value(QStringLiteral("organVehicleList")));
}
