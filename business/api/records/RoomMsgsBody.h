#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/RoomMsg.h"

#include <QList>
#include <QVariantMap>

// Only ever read from a reply: toMap() throws std::logic_error.
struct RoomMsgsBody : public IMapConvertible
{
    QList<RoomMsg> mucmsgs;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
