/*
 * Wrapper holding one GroupChatInfo by value, which requires its complete type here.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GroupChatInfo.h"

#include <QVariantMap>

struct GroupChat : public IMapConvertible
{
    GroupChatInfo info;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
