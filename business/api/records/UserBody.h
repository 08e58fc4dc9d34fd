/*
 * Declares a wrapper record around one UserInfo, held by value.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/UserInfo.h"

#include <QVariantMap>

struct UserBody : public IMapConvertible
{
    UserInfo user;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
