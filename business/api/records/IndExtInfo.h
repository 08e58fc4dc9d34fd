/*
 * Holds one IndExtInfo record, the element type of IndExtBody's list; indType is text and
 * createTime is 64-bit.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct IndExtInfo : public IMapConvertible
{
    int id = 0;
    int organId = 0;
    QString indCode;
    QString indName;
    QString indType;
    qint64 createTime = 0;
    int createOrgId = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
