/*
 * Describes one receiver of a quote and converts it between members and map keys.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

// loadMap() fills recvRoomID from "roomID"; toMap() writes "recvRoomID".
struct ReceiverInfo : public IMapConvertible
{
    int recvOID = 0;
    QString recvOrg;
    int recvUID = 0;
    QString recvName;
    // Two table entries point here, one for each direction, so renaming either key leaves the
    // other as it is.
    QString recvRoomID;
    QString sendRoomID;
    int quoUnionID = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
