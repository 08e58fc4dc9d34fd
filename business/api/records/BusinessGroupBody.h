/*
 * Declares an envelope record around a list of BusinessGroupInfo, which is empty until filled.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/BusinessGroupInfo.h"

#include <QList>
#include <QVariantMap>

struct BusinessGroupBody : public IMapConvertible
{
    QList<BusinessGroupInfo> grpInfos;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
