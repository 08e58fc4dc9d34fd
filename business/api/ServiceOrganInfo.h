/*
 * Declares a record that joins an organ, a user and a role.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/OrganInfo.h"
#include "business/api/UserInfo.h"

#include <QVariantMap>

struct ServiceOrganInfo : public IMapConvertible
{
    OrganInfo organ;
    UserInfo user;
    /* Zero is also what loadMap() stores when "role" is absent. */
    int role = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
