/*
 * Values of one employee edit request, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

// A request record: toMap() leaves an empty password out.
struct EditEmployeeInfo : public IMapConvertible
{
    int employeeID = 0;
    QString bindPhone;
    QString department;
    QString position;
    QString employeeCode;
    int onlySeeEmployee = 0;
    int isHide = 0;
    int isUpay = 0;
    int status = 0;
    int workStatus = 0;
    QString telephone;
    QString remarks;
    QString nickName;
    QString staffName;
    QString userName;
    // Empty means that the map has no passWord entry, so a blank password cannot be sent through
    // this field.
    QString passWord;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
