/*
 * Declares a plain record of group settings, with each value starting at 0.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QVariantMap>

struct BusinessGroupSetting : public IMapConvertible
{
    int grpId = 0;
    int joinAudit = 0;
    int goodsAudit = 0;
    int defendLeaveTo = 0;
    int defendLeaveDay = 0;
    int defendCnt = 0;
    int friends = 0;
    int outFriendsDay = 0;
    int agreement = 0;
    /* The one 64-bit member; the rest are int. */
    qint64 updateTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
