/*
 * Value record for one group ad: text, time values and attached files.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GrpAdFiles.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct GrpAd : public IMapConvertible
{
    int id = 0;
    int grpId = 0;
    QString title;
    int range = 0;
    /* The times are 64-bit integers; 0 is also what an unset time holds. */
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 beginTime = 0;
    qint64 endTime = 0;
    QString content;
    QList<GrpAdFiles> files;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
