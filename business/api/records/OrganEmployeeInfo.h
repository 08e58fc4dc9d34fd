/*
 * Holds one employee's names, contact data, position and flags. Flags such as isHide, isDelete and
 * isMain are ints that start at zero, and a zero does not tell whether the value was ever loaded.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct OrganEmployeeInfo : public IMapConvertible
{
    QString bindPhone;
    int relation = 0;
    QString positionName;
    QString userName;
    QString nickName;
    QString staffName;
    QString avatar;
    QString buID;
    int workStatus = 0;
    int id = 0;
    int organID = 0;
    int userID = 0;
    QString department;
    QString position;
    QString employeeCode;
    int onlySeeEmployee = 0;
    int isHide = 0;
    int isDelete = 0;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;
    int isMain = 0;
    QString telephone;
    QString remarks;
    int isUpay = 0;
    int isGoods = 0;
    /* One of three status values; workStatus and bindStatus are stored separately under their own
       keys. */
    int status = 0;
    int bindStatus = 0;
    int supervisor = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
