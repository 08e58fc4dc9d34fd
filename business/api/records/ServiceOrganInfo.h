/*
 * Joins an organ, a user and a numeric role in one record, convertible with its nested parts.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganInfo.h"
#include "business/api/records/UserInfo.h"

#include <QVariantMap>

struct ServiceOrganInfo : public IMapConvertible
{
    OrganInfo organ;
    UserInfo user;
    int role = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
