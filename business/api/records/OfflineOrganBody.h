/*
 * Groups one organisation with three lists that belong to it. The records are held by value, so
 * the body owns them, and a default instance has empty lists.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OfflineOrganInfo.h"
#include "business/api/records/OrganCategoryInfo.h"
#include "business/api/records/OrganPhotoInfo.h"
#include "business/api/records/OrganVehicleInfo.h"

#include <QList>
#include <QVariantMap>

struct OfflineOrganBody : public IMapConvertible
{
    OfflineOrganInfo organ;
    QList<OrganPhotoInfo> organPhotoList;
    QList<OrganCategoryInfo> organCategoryList;
    QList<OrganVehicleInfo> organVehicleList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
