/*
 * One organ with contact texts and numeric area ids, convertible to and from a map. The ids start
 * at 0 until loaded or set.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct CimOrganInfo : public IMapConvertible
{
    int id = 0;
    QString organName;
    QString phone;
    QString describe;
    QString py;
    QString linkMan;
    QString address;
    QString pcd;
    int groupId = 0;
    int province = 0;
    int city = 0;
    int district = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
