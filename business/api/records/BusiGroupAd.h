/*
 * Declares a plain group notice record that converts to and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct BusiGroupAd : public IMapConvertible
{
    int id = 0;
    int grpId = 0;
    QString title;
    int range = 0;
    /* The four times are 64-bit, while the ids and range are plain int. */
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 beginTime = 0;
    qint64 endTime = 0;
    QString content;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
