/*
 * Holds the details of one organisation as a flat set of strings and numbers, used as the organ
 * member of OfflineOrganBody. Numbers default to zero and strings to null, so a fresh record has
 * defined contents.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct OfflineOrganInfo : public IMapConvertible
{
    QString locationCityName;
    QString nickName;
    QString staffName;
    QString provinceName;
    QString cityName;
    QString districtName;
    QString fullAddress;
    QString className;
    QString classRoleName;
    QString indName;
    QString scope;
    /* Kept apart from organId, the last member; both are mapped under their own keys. */
    int id = 0;
    int grpId = 0;
    QString organName;
    QString organAbbr;
    QString bossName;
    QString telephone;
    QString busineScope;
    int province = 0;
    int city = 0;
    int district = 0;
    QString address;
    int createOrganID = 0;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;
    QString organTypes;
    QString pinYin;
    int indId = 0;
    QString classifyRole;
    int status = 0;
    QString otherType;
    int locationCityId = 0;
    /* Stored independently of status, so setting one leaves the other alone. */
    int astatus = 0;
    QString reason;
    qint64 astatusTime = 0;
    int organId = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
