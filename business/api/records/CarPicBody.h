/*
 * Declares an envelope record around a list of PicInfo, which is empty until filled.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/PicInfo.h"

#include <QList>
#include <QVariantMap>

struct CarPicBody : public IMapConvertible
{
    QList<PicInfo> kxdFrontPicList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
