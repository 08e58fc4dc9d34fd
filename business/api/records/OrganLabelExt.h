/*
 * Holds one label with its organ id, type, count and audit fields, convertible to and from a
 * QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct OrganLabelExt : public IMapConvertible
{
    int id = 0;
    int organID = 0;
    /* Kept as a number, so values other than 0 and 1 fit too. */
    int isDefault = 0;
    QString labelName;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;
    int type = 0;
    int count = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
