/*
 * Collects what a registration sends, from texts and numeric codes to three lists of nested
 * records, and converts it to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganCategoryInfo.h"
#include "business/api/records/OrganPhotoInfo.h"
#include "business/api/records/OrganVehicleInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct RegisterParam : public IMapConvertible
{
    QString bindPhone;
    QString organName;
    QString staffName;
    QString passWord;
    QString invitationCode;
    QString telephone;
    QString vcode;
    QString verId;
    /* Zero is also what loading gives for a missing or non-numeric value, so 0 does not tell
       whether the key was present. */
    int indId = 0;
    int mode = 0;
    QString organTypes;
    QString classifyRole;
    QString otherType;
    QString organAbbr;
    QString keyword;
    int locationCityId = 0;
    int province = 0;
    int city = 0;
    int district = 0;
    QString address;
    QString sendChannel;
    QString deviceToken;
    /* The elements must offer toMap() and loadMap() and be default-constructible, because loading
       appends an empty element and then fills it. */
    QList<OrganPhotoInfo> organPhotoList;
    QList<OrganCategoryInfo> organCategoryList;
    QList<OrganVehicleInfo> organVehicleList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
