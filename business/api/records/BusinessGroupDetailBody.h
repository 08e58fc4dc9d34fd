/*
 * Declares a record that gathers one group's information, observers, seller mode and settings.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/BusinessGroupInfo.h"
#include "business/api/records/BusinessGroupObservers.h"
#include "business/api/records/BusinessGroupSellerMode.h"
#include "business/api/records/BusinessGroupSetting.h"

#include <QList>
#include <QVariantMap>

struct BusinessGroupDetailBody : public IMapConvertible
{
    /* The nested records are members rather than pointers, so they exist, with their default
       values, even before loadMap() runs. */
    BusinessGroupInfo grpInfo;
    QList<BusinessGroupObservers> observers;
    BusinessGroupSellerMode grpSellerMode;
    BusinessGroupSetting grpSetting;
    int showRec = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
