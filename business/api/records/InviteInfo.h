/*
 * Holds one InviteInfo record; the code is text, while the type and indId are ints.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct InviteInfo : public IMapConvertible
{
    QString inviteCode;
    int inviteType = 0;
    int indId = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
