#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganCategoryInfo.h"
#include "business/api/records/OrganPhotoInfo.h"
#include "business/api/records/OrganVehicleInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// A request record: toMap() leaves empty texts, non-positive area ids and
// empty category and vehicle lists out, so that the back end keeps its values.
struct EditOrganInfo : public IMapConvertible
{
    QString organName;
    QString organAbbr;
    QString logoPath;
    int province = 0;
    int city = 0;
    int district = 0;
    int isCertified = 0;
    QString address;
    QString telephone;
    QString organTypes;
    QString businessLicence;
    QString introduction;
    QList<OrganPhotoInfo> organPhotoList;
    QList<OrganCategoryInfo> organCategoryList;
    QList<OrganVehicleInfo> organVehicleList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
