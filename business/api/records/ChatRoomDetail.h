#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ChatMemberInfo.h"
#include "business/api/records/ChatRoomInfo.h"

#include <QList>
#include <QVariantMap>

// dutyMap is read from the reply but never written back.
struct ChatRoomDetail : public IMapConvertible
{
    ChatRoomInfo info;
    QList<ChatMemberInfo> list;
    QVariantMap dutyMap;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
