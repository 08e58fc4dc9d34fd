/*
 * Record joining one UserInfo, held by value, with an office-work flag stored as int.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/UserInfo.h"

#include <QVariantMap>

struct GroupChatUserBody : public IMapConvertible
{
    int isOfficeWork = 0;
    UserInfo user;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
