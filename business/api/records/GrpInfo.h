/*
 * Holds one GrpInfo record as public fields that toMap() writes to a QVariantMap and loadMap()
 * fills from one; numbers start at 0 and strings start null.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct GrpInfo : public IMapConvertible
{
    int id = 0;
    int organId = 0;
    QString pinYin;
    QString logo;
    QString grpCode;
    QString grpName;
    QString grpAbbr;
    QString telephone;
    int type = 0;
    int status = 0;
    int isTest = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString introduction;
    int indId = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
