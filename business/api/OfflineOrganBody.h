/*
 * Groups one organ record with its photo, category and vehicle lists, and makes the whole
 * convertible to and from a QVariantMap through the IMapConvertible overrides.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/OfflineOrganInfo.h"
#include "business/api/OrganCategoryInfo.h"
#include "business/api/OrganPhotoInfo.h"
#include "business/api/OrganVehicleInfo.h"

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
